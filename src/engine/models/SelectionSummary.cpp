/*
 * Keeps running item and byte figures for each category, so that totals need only a walk over the
 * categories. Each change touches the one entry of the item's category. The sums stay exact in a
 * wider type and are cut to the qint64 range only when read, so removing an item after a total
 * went past the range still gives the right figure.
 */
#include "SelectionSummary.h"

#include <limits>

SelectionSummary SelectionSummary::of(const QList<CleanItem>& items)
{
    SelectionSummary summary;
    for (const CleanItem& item : items)
        summary.add(item);
    return summary;
}

void SelectionSummary::add(const CleanItem& item)
{
    Figures& figures = at(item.category());
    const qint64 size = item.recoverableSize();
    ++figures.items;
    figures.bytes += size;
    if (item.isSelected()) {
        ++figures.selected;
        figures.selectedBytes += size;
    }
}

// The item must have the category, size and flag it was counted with; otherwise the figures drift
// and may fall below zero.
void SelectionSummary::remove(const CleanItem& item)
{
    Figures& figures = at(item.category());
    const qint64 size = item.recoverableSize();
    --figures.items;
    figures.bytes -= size;
    if (item.isSelected()) {
        --figures.selected;
        figures.selectedBytes -= size;
    }
}

void SelectionSummary::selectionChanged(const CleanItem& item, bool isSelected)
{
    // The item still carries its old flag, so equal flags mean no change. Passing it after the
    // change would end here and leave the figures stale.
    if (item.isSelected() == isSelected)
        return;
    Figures& figures = at(item.category());
    const qint64 size = item.recoverableSize();
    figures.selected += isSelected ? 1 : -1;
    figures.selectedBytes += isSelected ? size : -size;
}

// The limits are compared in the wide type before narrowing: a sum one above the qint64 maximum
// reads as that maximum instead of wrapping to a negative number.
qint64 SelectionSummary::held(Bytes bytes)
{
    const Bytes highest = std::numeric_limits<qint64>::max();
    const Bytes lowest = std::numeric_limits<qint64>::min();
    return qint64(bytes > highest ? highest : bytes < lowest ? lowest : bytes);
}

qsizetype SelectionSummary::itemCount() const
{
    qsizetype count = 0;
    for (const Figures& figures : categories)
        count += figures.items;
    return count;
}

qsizetype SelectionSummary::selectedCount() const
{
    qsizetype count = 0;
    for (const Figures& figures : categories)
        count += figures.selected;
    return count;
}

qint64 SelectionSummary::totalBytes() const
{
    Bytes bytes = 0;
    for (const Figures& figures : categories)
        bytes += figures.bytes;
    // Held once, after all categories are added, so no category is cut short before the sum.
    return held(bytes);
}

qint64 SelectionSummary::selectedBytes() const
{
    Bytes bytes = 0;
    for (const Figures& figures : categories)
        bytes += figures.selectedBytes;
    return held(bytes);
}

qint64 SelectionSummary::totalBytes(CleanCategory category) const
{
    return held(at(category).bytes);
}

qint64 SelectionSummary::selectedBytes(CleanCategory category) const
{
    return held(at(category).selectedBytes);
}

qsizetype SelectionSummary::activeCategoryCount() const
{
    qsizetype count = 0;
    for (const Figures& figures : categories)
        count += figures.items > 0 ? 1 : 0;
    return count;
}

bool SelectionSummary::isCategoryFullySelected(CleanCategory category) const
{
    const Figures& figures = at(category);
    // A category without items is neither fully nor partially selected.
    return figures.items > 0 && figures.selected == figures.items;
}

bool SelectionSummary::isCategoryPartiallySelected(CleanCategory category) const
{
    const Figures& figures = at(category);
    return figures.selected > 0 && figures.selected < figures.items;
}
