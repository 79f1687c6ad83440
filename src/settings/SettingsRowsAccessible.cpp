#include "settings/SettingsRowsAccessible.h"

#include "settings/SettingsRowList.h"

#include "design/KVAccessibility.h"

#include <QAccessibleWidget>

namespace SettingsRowsAccessible {

namespace {

class RowsInterface : public QAccessibleWidget {
public:
    RowsInterface(QWidget* rowsView, const SettingsRowList* owner) : QAccessibleWidget(rowsView), list(owner) {}

    int childCount() const override { return int(list->orderedRows().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*>& rows = list->orderedRows();
        return index >= 0 && index < rows.size() ? QAccessible::queryAccessibleInterface(rows.at(index)) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return int(list->orderedRows().indexOf(static_cast<QWidget*>(child->object())));
    }

private:
    // The rows view is the list's child: the list outlives the interface.
    const SettingsRowList* list;
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    auto* view = qobject_cast<QWidget*>(object);
    const auto* owner = view ? qobject_cast<const SettingsRowList*>(view->parent()) : nullptr;
    if (!owner || owner->rowsView() != view)
        return nullptr;
    return new RowsInterface(view, owner);
}

} // namespace

void attach(const SettingsRowList* list)
{
    KVAccessibility::installFactoryOnce(factory);
    // Qt keeps the first interface made for an object; one made while the
    // rows view was not yet the list's is not this one.
    QAccessibleInterface* cached = QAccessible::queryAccessibleInterface(list->rowsView());
    if (cached && !dynamic_cast<RowsInterface*>(cached))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
}

} // namespace SettingsRowsAccessible
