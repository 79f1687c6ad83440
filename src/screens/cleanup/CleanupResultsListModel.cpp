#include "screens/cleanup/CleanupResultsListModel.h"

#include "screens/cleanup/CleanupRowTexts.h"

#include "engine/util/ByteFormatter.h"

#include <algorithm>
#include <array>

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
    const QList<CleanItem>& shown = content.items;
    bool sameItems = items.size() == shown.size() && expanded == content.expanded;
    for (qsizetype i = 0; sameItems && items.constData() != shown.constData() && i < items.size(); ++i)
        sameItems = items.at(i).id() == shown.at(i).id();
    if (sameItems) {
        content.figures = figures;
        takeTicks(items);
        return;
    }
    take(CleanupListContent::of(items, figures, expanded));
}

void CleanupResultsListModel::setInputs(CleanupListContent made)
{
    take(std::move(made));
}

void CleanupResultsListModel::take(CleanupListContent made)
{
    const bool first = rows().isEmpty();
    QList<CleanupListRow> madeRows = std::exchange(made.rows, {});
    // The rows shown so far point into the items they were made from: those
    // stay until the new rows have taken their places.
    const CleanupListContent before = std::exchange(content, std::move(made));
    setRows(std::move(madeRows));
    // Rows that stayed the same in value still point at the old items (a
    // first list has none).
    if (!first)
        pointRowsAtItems();
}

void CleanupResultsListModel::setExpanded(const QSet<CleanCategory>& expanded)
{
    if (expanded == content.expanded)
        return;
    for (const CleanCategory category : CleanCategory::allCases()) {
        const bool shows = expanded.contains(category);
        if (shows != content.expanded.contains(category))
            expand(category, shows);
    }
}

void CleanupResultsListModel::pointRowsAtItems()
{
    const QList<CleanItem>& items = content.items;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (const int row = content.itemRows[size_t(i)]; row >= 0 && rowAt(row).item != &items.at(i))
            rowToChange(row).item = &items.at(i);
}

void CleanupResultsListModel::expand(CleanCategory category, bool shows)
{
    if (shows)
        content.expanded.insert(category);
    else
        content.expanded.remove(category);
    const int header = content.headerRows[size_t(category.sortOrder())];
    if (header < 0)
        return;
    if (shows) {
        QList<CleanupListRow> items;
        content.appendItemRows(items, category);
        insertRowsAt(header + 1, items);
    } else {
        removeRowsAt(header + 1, int(content.groups[size_t(category.sortOrder())].size()));
    }
    content.place();
    rowToChange(header).expanded = shows;
    rowsChanged({header});
}

QList<int> CleanupResultsListModel::tickRoles()
{
    return {Qt::CheckStateRole, RowRoles::selected, Qt::AccessibleTextRole, sizeTextRole};
}

void CleanupResultsListModel::takeTicks(const QList<CleanItem>& items)
{
    // Category by category, in row order: each header, then its items'
    // rows, so the changed rows come out in order without sorting.
    QList<int> changed;
    for (const CleanCategory category : CleanCategory::allCases()) {
        const int headerRow = content.headerRows[size_t(category.sortOrder())];
        if (headerRow < 0)
            continue;
        // The header's place, kept when any of its items changed.
        const qsizetype headerAt = changed.size();
        changed.append(headerRow);
        bool any = false;
        for (const qsizetype position : content.groups[size_t(category.sortOrder())]) {
            const bool selected = items.at(position).isSelected();
            if (selected == content.ticks[size_t(position)])
                continue;
            content.ticks[size_t(position)] = selected;
            any = true;
            if (const int row = content.itemRows[size_t(position)]; row >= 0) {
                rowToChange(row).selected = selected;
                changed.append(row);
            }
        }
        if (!any) {
            changed.resize(headerAt);
            continue;
        }
        // The header once, with the figures of all its changes.
        CleanupListRow& header = rowToChange(headerRow);
        header.selectedCount = content.figures.selectedCount(category);
        header.selectedBytes = content.figures.selectedBytes(category);
    }
    if (!changed.isEmpty())
        rowsChanged(std::move(changed), tickRoles());
}

QList<CleanupListRow> CleanupResultsListModel::rowsFor(const QList<CleanItem>& items,
                                                       const QSet<CleanCategory>& expanded)
{
    return CleanupListContent::of(items, SelectionSummary::of(items), expanded).rows;
}

QVariant CleanupResultsListModel::rowData(const CleanupListRow& row, int role) const
{
    if (row.isCategory()) {
        switch (role) {
        case Qt::DisplayRole:
            return CleanupRowTexts::titleLine(row.category, row.count);
        case Qt::AccessibleTextRole:
            return CleanupRowTexts::categoryAccessibleText(
                row.category, row.count,
                CleanupRowTexts::categorySizeText(row.selectedCount, row.selectedBytes, row.totalBytes));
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
