#include "screens/common/RowListAnnouncer.h"

#include <QAccessible>

namespace {

void announce(QObject* list, QAccessible::Event kind, int row)
{
    QAccessibleEvent event(list, kind);
    event.setChild(row);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void RowListAnnouncer::focused(int row) const
{
    if (QAccessible::isActive())
        announce(list, QAccessible::Focus, row);
}

void RowListAnnouncer::changed(int first, int last) const
{
    // A change of many rows at once is not told row by row.
    if (!QAccessible::isActive() || last - first >= 64)
        return;
    for (int row = first; row <= last; ++row) {
        announce(list, QAccessible::NameChanged, row);
        QAccessible::State states;
        states.checked = true;
        states.selected = true;
        states.expanded = true;
        states.collapsed = true;
        QAccessibleStateChangeEvent event(list, states);
        event.setChild(row);
        QAccessible::updateAccessibility(&event);
    }
}

void RowListAnnouncer::reordered() const
{
    if (!QAccessible::isActive())
        return;
    // Rows came, went or moved: readers ask for the children again.
    QAccessibleEvent event(list, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}
