/*
 * Answers questions about a scan's items and changes their selection flags. Nothing is cached:
 * each query walks the current list, so an answer is right straight after a flag changes but costs
 * a pass over the items. The byte sums and the lists by category or selection build on each other,
 * while the two category states share one count.
 */
#include "ScanResult.h"

namespace {

QList<CleanItem> selectedOnly(const QList<CleanItem>& items)
{
    // Sized once: a clean-up's plan may hold thousands of items, and growing
    // it step by step would copy them over and over.
    qsizetype count = 0;
    for (const CleanItem& item : items)
        count += item.isSelected() ? 1 : 0;
    QList<CleanItem> selected;
    selected.reserve(count);
    for (const CleanItem& item : items) {
        if (item.isSelected())
            selected.append(item);
    }
    return selected;
}

} // namespace

qint64 ScanResult::totalBytes() const
{
    return totalRecoverableSize(items);
}

qint64 ScanResult::totalBytes(CleanCategory category) const
{
    // Builds a temporary list of the category's items on each call, so keep the result rather than
    // asking repeatedly in a loop.
    return totalRecoverableSize(itemsIn(category));
}

QList<CleanItem> ScanResult::itemsIn(CleanCategory category) const
{
    return itemsOfCategory(items, category);
}

QList<CleanItem> ScanResult::selectedItems() const
{
    return selectedOnly(items);
}

QList<CleanItem> ScanResult::selectedItems(CleanCategory category) const
{
    return selectedOnly(itemsIn(category));
}

qint64 ScanResult::selectedBytes() const
{
    return totalRecoverableSize(selectedItems());
}

qint64 ScanResult::selectedBytes(CleanCategory category) const
{
    return totalRecoverableSize(selectedItems(category));
}

QList<CleanCategory> ScanResult::activeCategories() const
{
    return categoriesPresent(items);
}

// Counts in place without copying items; selected never exceeds count.
std::pair<qsizetype, qsizetype> ScanResult::selectionCounts(CleanCategory category) const
{
    qsizetype count = 0;
    qsizetype selected = 0;
    for (const CleanItem& item : items) {
        if (item.category() != category)
            continue;
        ++count;
        if (item.isSelected())
            ++selected;
    }
    return {count, selected};
}

bool ScanResult::isCategoryFullySelected(CleanCategory category) const
{
    const auto [count, selected] = selectionCounts(category);
    // Without the first test an empty category would count as fully selected, since 0 equals 0.
    return count > 0 && selected == count;
}

bool ScanResult::isCategoryPartiallySelected(CleanCategory category) const
{
    const auto [count, selected] = selectionCounts(category);
    return selected > 0 && selected < count;
}

void ScanResult::setCategorySelected(CleanCategory category, bool isSelected)
{
    // Looping by non-const reference detaches the list if it is shared, so earlier copies of the
    // result keep their flags.
    for (CleanItem& item : items) {
        if (item.category() == category)
            item.setSelected(isSelected);
    }
}

void ScanResult::setItemSelected(const QUuid& id, bool isSelected)
{
    // An unknown id changes nothing.
    for (CleanItem& item : items) {
        if (item.id() == id) {
            item.setSelected(isSelected);
            return;
        }
    }
}
