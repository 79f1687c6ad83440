/*
 * Presents a RowListView and its rows to Qt's accessibility layer. The factory makes a
 * ListInterface for a view, which makes a RowInterface for a row the first time that child is
 * asked for and keeps its id by position. A row interface stores no data of its own: each question
 * goes to the model through the view, and each action goes back to the view's activate(). Since
 * rows are known by position and not by index, an interface describes whichever row stands at its
 * position now.
 */
#include "screens/common/RowListAccessible.h"

#include "design/KVAccessibility.h"

#include "screens/common/RowListView.h"
#include "screens/common/RowRoles.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace RowListAccessible {

namespace {

// One row, which is no QObject: object() is null, so Qt cannot find the interface through an
// object and ListInterface has to register it by hand.
class RowInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowInterface(RowListView* list, int position) : view(list), row(position) {}

    // False once the view or model is gone or the list has become too short: position 5 is invalid
    // with five rows and valid again with six.
    bool isValid() const override { return view && view->model() && row < view->model()->rowCount(view->rootIndex()); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view ? view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return view ? QAccessible::queryAccessibleInterface(view) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        const QModelIndex at = index();
        if (t == QAccessible::Name) {
            const QString name = at.data(Qt::AccessibleTextRole).toString();
            return name.isEmpty() ? at.data(Qt::DisplayRole).toString() : name;
        }
        if (t == QAccessible::Description)
            return at.data(Qt::AccessibleDescriptionRole).toString();
        if (t == QAccessible::Help)
            return at.data(RowRoles::pressHint).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // rowRect() is taken in viewport coordinates, while accessibility clients expect screen
        // coordinates.
        const QRect local = view->rowRect(row);
        return QRect(view->viewport()->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::Role role() const override { return view ? view->accessibleRowRole() : QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const QModelIndex at = index();
        s.focusable = true;
        s.focused = view->hasFocus() && view->currentIndex() == at;
        s.active = s.focused;
        // An invalid value means that selection does not apply to the row; a valid false means it
        // can be selected but is not.
        const QVariant selected = at.data(RowRoles::selected);
        if (selected.isValid()) {
            s.selectable = true;
            s.selected = selected.toBool();
        }
        // A partly checked row reports checkStateMixed and not checked.
        const QVariant check = at.data(Qt::CheckStateRole);
        if (check.isValid()) {
            s.checkable = true;
            s.checked = check.toInt() == Qt::Checked;
            s.checkStateMixed = check.toInt() == Qt::PartiallyChecked;
        }
        const QVariant expanded = at.data(RowRoles::expanded);
        if (expanded.isValid()) {
            s.expandable = true;
            s.expanded = expanded.toBool();
            s.collapsed = !expanded.toBool();
        }
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Qt reaches the actions through this cast; without it the row would offer none.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!isValid() || !view->hasPressableRows())
            return {};
        QStringList names{pressAction()};
        if (index().data(Qt::CheckStateRole).isValid())
            names << toggleAction();
        return names;
    }
    void doAction(const QString& name) override
    {
        // Checked again although actionNames() did so, because the list may have changed since the
        // names were read. A disabled view still names its actions but carries none out.
        if (!isValid() || !view->isEnabled() || !view->hasPressableRows())
            return;
        if (name == pressAction())
            view->activate(row, RowListView::Part::body);
        else if (name == toggleAction() && index().data(Qt::CheckStateRole).isValid())
            view->activate(row, RowListView::Part::checkbox);
    }
    QString localizedActionDescription(const QString& name) const override
    {
        // The model's own press hint takes the place of Qt's general wording for the press action.
        if (isValid() && name == pressAction()) {
            const QString hint = index().data(RowRoles::pressHint).toString();
            if (!hint.isEmpty())
                return hint;
        }
        return QAccessibleActionInterface::localizedActionDescription(name);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int rowNumber() const { return row; }

private:
    // Uses the view and its model unchecked, so callers test isValid() first.
    QModelIndex index() const { return view->model()->index(row, 0, view->rootIndex()); }

    // Becomes null when the view is destroyed, so an interface still held by a client turns
    // invalid instead of dangling.
    QPointer<RowListView> view;
    int row;
};

// The list itself, which owns the ids of its row interfaces.
class ListInterface : public QAccessibleWidget {
public:
    explicit ListInterface(RowListView* view)
        : QAccessibleWidget(view,
                            view->accessibleRowRole() == QAccessible::TreeItem ? QAccessible::Tree : QAccessible::List)
    {
    }

    ~ListInterface() override
    {
        // Rows belong to no object whose end would remove them from Qt's registry, so they are
        // deleted here by id.
        for (QAccessible::Id id : std::as_const(rows))
            QAccessible::deleteAccessibleInterface(id);
    }

    // Asked of the view each time, so a later change of its row role shows here too.
    QAccessible::Role role() const override
    {
        return list()->accessibleRowRole() == QAccessible::TreeItem ? QAccessible::Tree : QAccessible::List;
    }

    int childCount() const override { return list()->model() ? list()->model()->rowCount(list()->rootIndex()) : 0; }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // A missing position gives id 0, meaning none was made yet. An id Qt no longer knows also
        // falls through, and a new interface replaces it.
        if (const QAccessible::Id id = rows.value(index))
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(id))
                return known;
        auto* made = new RowInterface(list(), index);
        rows.insert(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Rows of another list are turned away by the parent check, as their positions mean
        // nothing here.
        if (const auto* row = dynamic_cast<const RowInterface*>(child))
            return row->isValid() && row->parent() == this ? row->rowNumber() : -1;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint local = list()->viewport()->mapFromGlobal(QPoint(x, y));
        const int row = list()->rowAt(local.y());
        // The viewport test is needed because rowAt() gets only the y: a point beside the list
        // would otherwise hit a row.
        return row < 0 || !list()->viewport()->rect().contains(local) ? nullptr : child(row);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.multiSelectable = false;
        return s;
    }

private:
    RowListView* list() const { return static_cast<RowListView*>(widget()); }

    // Mutable because child() is const but records the interfaces it makes. Entries stay when the
    // list shrinks and serve again when it grows.
    mutable QHash<int, QAccessible::Id> rows;
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    // Null for other objects lets Qt go on to its other factories.
    if (auto* view = qobject_cast<RowListView*>(object))
        return new ListInterface(view);
    return nullptr;
}

} // namespace

void install()
{
    KVAccessibility::installFactoryOnce(factory);
}

} // namespace RowListAccessible
