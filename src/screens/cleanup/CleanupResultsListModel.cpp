#include "screens/cleanup/CleanupResultsListModel.h"

#include "screens/cleanup/CleanupRowTexts.h"

#include "engine/util/ByteFormatter.h"

#include <algorithm>
#include <array>

QUuid CleanupListRow::key() const
{
    return item ? item->id() : headerKey(category);
}

bool operator==(const CleanupListRow& a, const CleanupListRow& b)
{
    const bool sameItem = a.item == b.item || (a.item && b.item && *a.item == *b.item);
    return sameItem && a.category == b.category && a.selected == b.selected && a.count == b.count
           && a.selectedCount == b.selectedCount && a.selectedBytes == b.selectedBytes
           && a.totalBytes == b.totalBytes && a.expanded == b.expanded && a.afterAnother == b.afterAnother
           && a.endsCategory == b.endsCategory;
}

QUuid CleanupListRow::headerKey(CleanCategory category)
{
    // A fixed key per category, apart from the random ones of items.
    return QUuid(uint(category.sortOrder() + 1), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

CleanupResultsListModel::CleanupResultsListModel(std::optional<FilePath> homeFolder, QObject* parent)
    : KeyedRowsModel(parent), home(std::move(homeFolder))
{
}

void CleanupResultsListModel::setInputs(const QList<CleanItem>& items, const QSet<CleanCategory>& expanded)
{
    setInputs(items, expanded, SelectionSummary::of(items));
}

void CleanupResultsListModel::setInputs(const QList<CleanItem>& items, const QSet<CleanCategory>& expanded,
                                        const SelectionSummary& figures)
{
    bool sameItems = items.size() == all.size() && expanded == open;
    for (qsizetype i = 0; sameItems && items.constData() != all.constData() && i < items.size(); ++i)
        sameItems = items.at(i).id() == all.at(i).id();
    selection = figures;
    if (sameItems) {
        takeTicks(items);
        return;
    }
    // The rows shown so far point into the items they were made from: those
    // stay until the new rows have taken their places.
    const QList<CleanItem> before = std::exchange(all, items);
    open = expanded;
    rebuild();
}

void CleanupResultsListModel::setExpanded(const QSet<CleanCategory>& expanded)
{
    if (expanded == open)
        return;
    for (const CleanCategory category : CleanCategory::allCases()) {
        const bool shows = expanded.contains(category);
        if (shows != open.contains(category))
            expand(category, shows);
    }
}

void CleanupResultsListModel::rebuild()
{
    sortOut(all, selection, groups, ticks);
    setRows(rowsOf(groups, all, ticks, selection, open));
    placeRows();
    // Rows that stayed the same in value still point at the old items.
    pointRowsAtItems();
}

void CleanupResultsListModel::pointRowsAtItems()
{
    for (qsizetype i = 0; i < all.size(); ++i)
        if (const int row = itemRows[size_t(i)]; row >= 0 && rowAt(row).item != &all.at(i))
            rowToChange(row).item = &all.at(i);
}

void CleanupResultsListModel::expand(CleanCategory category, bool shows)
{
    if (shows)
        open.insert(category);
    else
        open.remove(category);
    const int header = headerRows[size_t(category.sortOrder())];
    if (header < 0)
        return;
    const std::vector<qsizetype>& group = groups[size_t(category.sortOrder())];
    if (shows) {
        QList<CleanupListRow> items;
        items.reserve(qsizetype(group.size()));
        appendItemRows(items, category, group, all, ticks);
        insertRowsAt(header + 1, items);
    } else {
        removeRowsAt(header + 1, int(group.size()));
    }
    placeRows();
    rowToChange(header).expanded = shows;
    rowsChanged({header});
}

void CleanupResultsListModel::placeRows()
{
    itemRows.assign(size_t(all.size()), -1);
    headerRows.fill(-1);
    int row = 0;
    for (const CleanCategory category : CleanCategory::allCases()) {
        const std::vector<qsizetype>& group = groups[size_t(category.sortOrder())];
        if (group.empty())
            continue;
        headerRows[size_t(category.sortOrder())] = row++;
        if (!open.contains(category))
            continue;
        for (const qsizetype position : group)
            itemRows[size_t(position)] = row++;
    }
}

void CleanupResultsListModel::takeTicks(const QList<CleanItem>& items)
{
    QList<int> changed;
    std::array<bool, CleanCategory::caseCount> headerChanged{};
    for (qsizetype i = 0; i < items.size(); ++i) {
        const CleanItem& item = items.at(i);
        const bool selected = item.isSelected();
        if (selected == ticks[size_t(i)])
            continue;
        ticks[size_t(i)] = selected;
        headerChanged[size_t(item.category().sortOrder())] = true;
        if (const int row = itemRows[size_t(i)]; row >= 0) {
            rowToChange(row).selected = selected;
            changed.append(row);
        }
    }
    // Each header once, with the figures of all its changes.
    QList<int> headers;
    for (const CleanCategory category : CleanCategory::allCases()) {
        const int headerRow = headerRows[size_t(category.sortOrder())];
        if (!headerChanged[size_t(category.sortOrder())] || headerRow < 0)
            continue;
        CleanupListRow& header = rowToChange(headerRow);
        header.selectedCount = selection.selectedCount(category);
        header.selectedBytes = selection.selectedBytes(category);
        headers.append(headerRow);
    }
    // The items' rows come in order when the items are in category order,
    // as a scan leaves them: the headers are merged in, not sorted.
    if (!std::is_sorted(changed.cbegin(), changed.cend()))
        std::sort(changed.begin(), changed.end());
    QList<int> rows(changed.size() + headers.size());
    std::merge(changed.cbegin(), changed.cend(), headers.cbegin(), headers.cend(), rows.begin());
    if (!rows.isEmpty())
        rowsChanged(std::move(rows));
}

void CleanupResultsListModel::sortOut(const QList<CleanItem>& items, const SelectionSummary& figures, Groups& groups,
                                      Ticks& ticks)
{
    for (const CleanCategory category : CleanCategory::allCases()) {
        std::vector<qsizetype>& group = groups[size_t(category.sortOrder())];
        group.clear();
        group.reserve(size_t(figures.itemCount(category)));
    }
    ticks.assign(size_t(items.size()), false);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const CleanItem& item = items.at(i);
        groups[size_t(item.category().sortOrder())].push_back(i);
        ticks[size_t(i)] = item.isSelected();
    }
}

CleanupListRow CleanupResultsListModel::headerRow(CleanCategory category, const SelectionSummary& figures)
{
    CleanupListRow header;
    header.category = category;
    header.count = figures.itemCount(category);
    header.totalBytes = figures.totalBytes(category);
    header.selectedCount = figures.selectedCount(category);
    header.selectedBytes = figures.selectedBytes(category);
    return header;
}

void CleanupResultsListModel::appendItemRows(QList<CleanupListRow>& rows, CleanCategory category,
                                             const std::vector<qsizetype>& group, const QList<CleanItem>& items,
                                             const Ticks& ticks)
{
    if (group.empty())
        return;
    const qsizetype first = rows.size();
    rows.resize(first + qsizetype(group.size()));
    CleanupListRow* row = rows.data() + first;
    for (const qsizetype position : group) {
        row->category = category;
        row->item = &items.at(position);
        row->selected = ticks[size_t(position)];
        ++row;
    }
    rows.last().endsCategory = true;
}

QList<CleanupListRow> CleanupResultsListModel::rowsOf(const Groups& groups, const QList<CleanItem>& items,
                                                      const Ticks& ticks, const SelectionSummary& figures,
                                                      const QSet<CleanCategory>& expanded)
{
    QList<CleanupListRow> rows;
    rows.reserve(items.size() + qsizetype(CleanCategory::caseCount));
    bool first = true;
    for (const CleanCategory category : CleanCategory::allCases()) {
        const std::vector<qsizetype>& group = groups[size_t(category.sortOrder())];
        if (group.empty())
            continue;
        const bool shows = expanded.contains(category);
        CleanupListRow header = headerRow(category, figures);
        header.expanded = shows;
        header.afterAnother = !first;
        first = false;
        rows.append(std::move(header));
        if (shows)
            appendItemRows(rows, category, group, items, ticks);
    }
    return rows;
}

QList<CleanupListRow> CleanupResultsListModel::rowsFor(const QList<CleanItem>& items,
                                                       const QSet<CleanCategory>& expanded)
{
    const SelectionSummary figures = SelectionSummary::of(items);
    Groups groups;
    Ticks ticks;
    sortOut(items, figures, groups, ticks);
    return rowsOf(groups, items, ticks, figures, expanded);
}

QVariant CleanupResultsListModel::rowData(const CleanupListRow& row, int role) const
{
    if (row.isCategory()) {
        switch (role) {
        case Qt::DisplayRole:
            return CleanupRowTexts::titleLine(row.category, row.count);
        case Qt::AccessibleTextRole:
            return CleanupRowTexts::categoryAccessibleText(row.category, row.count,
                                                           CleanupRowTexts::categorySizeText(
                                                               row.selectedCount, row.selectedBytes, row.totalBytes));
        case Qt::AccessibleDescriptionRole:
            return row.category.explanation();
        case RowRoles::pressHint:
            return row.expanded ? QStringLiteral("Collapse") : QStringLiteral("Expand");
        case Qt::CheckStateRole:
            return CleanupRowTexts::checkState(row.selectedCount, row.count);
        case RowRoles::expanded:
            return row.expanded;
        case sizeTextRole:
            return CleanupRowTexts::categorySizeText(row.selectedCount, row.selectedBytes, row.totalBytes);
        default:
            return {};
        }
    }
    const CleanItem& item = *row.item;
    switch (role) {
    case Qt::DisplayRole:
        return item.name();
    case Qt::AccessibleTextRole:
        return CleanupRowTexts::itemAccessibleText(item, CleanupRowTexts::detailLine(item, home));
    case Qt::ToolTipRole:
        return item.url().toString();
    case Qt::CheckStateRole:
        return row.selected ? Qt::Checked : Qt::Unchecked;
    case RowRoles::selected:
        return row.selected;
    case RowRoles::opensOnDoubleClick:
        return true;
    case sizeTextRole:
        return ByteFormatter::format(item.recoverableSize());
    case detailRole:
        return CleanupRowTexts::detailLine(item, home);
    default:
        return {};
    }
}
