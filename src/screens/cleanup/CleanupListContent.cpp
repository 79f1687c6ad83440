/*
 * Flattens the found items into the rows of the results list: a header for each category that has
 * items, followed by its items when the category is expanded. of() first sorts item positions into
 * groups by category, then builds the rows from those groups, and place() finally records the row
 * number of every header and item. Groups and header rows are indexed by the category's sort
 * order, ticks and item rows by the item's position in `items`.
 */
#include "screens/cleanup/CleanupListContent.h"

// `figures` must have been counted from the same `items`: the headers take their counts and sizes
// from it, while the groups decide which rows exist.
CleanupListContent CleanupListContent::of(const QList<CleanItem>& items, const SelectionSummary& figures,
                                          const QSet<CleanCategory>& expanded)
{
    CleanupListContent content;
    content.items = items;
    content.figures = figures;
    content.expanded = expanded;
    // Where each item goes and its tick, in one pass over the items.
    for (const CleanCategory category : CleanCategory::allCases())
        content.groups[size_t(category.sortOrder())].reserve(size_t(figures.itemCount(category)));
    content.ticks.resize(size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const CleanItem& item = items.at(i);
        // Positions are added in ascending order, so items keep their given order within a
        // category.
        content.groups[size_t(item.category().sortOrder())].push_back(i);
        content.ticks[size_t(i)] = item.isSelected();
    }
    // The rows, made in place.
    content.rows.reserve(items.size() + qsizetype(CleanCategory::caseCount));
    bool first = true;
    for (const CleanCategory category : CleanCategory::allCases()) {
        if (content.groups[size_t(category.sortOrder())].empty())
            continue;
        const bool shows = expanded.contains(category);
        CleanupListRow header = headerRow(category, figures);
        header.expanded = shows;
        // Refers to the headers really shown: if the first category has no items, the second one's
        // header still counts as the first.
        header.afterAnother = !first;
        first = false;
        content.rows.append(std::move(header));
        if (shows)
            content.appendItemRows(content.rows, category);
    }
    // Needs the finished groups and the expanded set, so it comes last.
    content.place();
    return content;
}

QSet<CleanCategory> CleanupListContent::opening(const SelectionSummary& figures)
{
    QSet<CleanCategory> open;
    // Only categories with items start open; counts of 3, 0, 5 and 0 open the first and the third.
    for (const CleanCategory category : CleanCategory::allCases())
        if (figures.itemCount(category) > 0)
            open.insert(category);
    return open;
}

bool CleanupListContent::isFor(qsizetype count, const QSet<CleanCategory>& open, const SelectionSummary& counted) const
{
    // Compares the number of items, the open categories and the figures without looking at single
    // items, so its cost does not grow with the length of the list.
    return count == items.size() && open == expanded && counted == figures;
}

CleanupListRow CleanupListContent::headerRow(CleanCategory category, const SelectionSummary& figures)
{
    // `expanded` and `afterAnother` depend on the surrounding rows and are filled in by of().
    CleanupListRow header;
    header.category = category;
    header.count = figures.itemCount(category);
    header.totalBytes = figures.totalBytes(category);
    header.selectedCount = figures.selectedCount(category);
    header.selectedBytes = figures.selectedBytes(category);
    return header;
}

void CleanupListContent::appendItemRows(QList<CleanupListRow>& to, CleanCategory category) const
{
    const std::vector<qsizetype>& group = groups[size_t(category.sortOrder())];
    if (group.empty())
        return;
    const qsizetype first = to.size();
    // Growing the list may move its buffer, so the row pointer is taken only after the resize.
    to.resize(first + qsizetype(group.size()));
    CleanupListRow* row = to.data() + first;
    for (const qsizetype position : group) {
        row->category = category;
        // Points into this content's own `items`, so that list must not be changed once rows
        // exist. Returning the content by value keeps the pointers valid, because a moved QList
        // keeps its buffer.
        row->item = &items.at(position);
        row->selected = ticks[size_t(position)];
        ++row;
    }
    // Set on an item row only, so a collapsed category has no row that carries it.
    to.last().endsCategory = true;
}

void CleanupListContent::place()
{
    // -1 stands for "has no row": items of collapsed categories and headers of empty ones keep it.
    itemRows.assign(size_t(items.size()), -1);
    headerRows.fill(-1);
    // Must visit and skip categories exactly as of() does, or the numbers no longer match `rows`.
    // With groups of 2, 0 and 3 items and only the third expanded, the headers get 0, -1 and 1,
    // the first two items stay at -1 and the last three get 2, 3 and 4.
    int row = 0;
    for (const CleanCategory category : CleanCategory::allCases()) {
        const std::vector<qsizetype>& group = groups[size_t(category.sortOrder())];
        if (group.empty())
            continue;
        headerRows[size_t(category.sortOrder())] = row++;
        if (!expanded.contains(category))
            continue;
        for (const qsizetype position : group)
            itemRows[size_t(position)] = row++;
    }
}
