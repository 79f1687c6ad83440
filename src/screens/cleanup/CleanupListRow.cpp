/*
 * Gives a row its identity and its equality: an item row takes its item's id as key, a header a
 * key computed from its category.
 */
#include "screens/cleanup/CleanupListRow.h"

QUuid CleanupListRow::key() const
{
    return item ? item->id() : headerKey(category);
}

bool operator==(const CleanupListRow& a, const CleanupListRow& b)
{
    // Two headers match here through their null pointers, items held at different addresses match
    // by value, and a header never matches an item.
    const bool sameItem = a.item == b.item || (a.item && b.item && *a.item == *b.item);
    return sameItem && a.category == b.category && a.selected == b.selected && a.count == b.count
           && a.selectedCount == b.selectedCount && a.selectedBytes == b.selectedBytes && a.totalBytes == b.totalBytes
           && a.expanded == b.expanded && a.afterAnother == b.afterAnother && a.endsCategory == b.endsCategory;
}

QUuid CleanupListRow::headerKey(CleanCategory category)
{
    // A fixed key per category, apart from the random ones of items.
    return QUuid(uint(category.sortOrder() + 1), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}
