#include "screens/cleanup/CleanupResultsListModel.h"

#include "screens/cleanup/CleanupRowTexts.h"

#include "engine/util/ByteFormatter.h"
#include "engine/util/SaturatingMath.h"

#include <array>

QUuid CleanupListRow::key() const
{
    return item ? item->id() : headerKey(category);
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
    bool sameItems = items.size() == all.size() && expanded == open;
    for (qsizetype i = 0; sameItems && i < items.size(); ++i)
        sameItems = items.at(i).id() == all.at(i).id();
    if (sameItems) {
        takeTicks(items);
        return;
    }
    all = items;
    // A copy of our own: the caller's next change to its list copies nothing.
    all.detach();
    open = expanded;
    rebuild();
}

void CleanupResultsListModel::setExpanded(const QSet<CleanCategory>& expanded)
{
    if (expanded == open)
        return;
    open = expanded;
    rebuild();
}

void CleanupResultsListModel::rebuild()
{
    setRows(rowsFor(all, open));
    selection = SelectionSummary::of(all);
    itemRows.assign(size_t(all.size()), -1);
    headerRows.fill(-1);
    QHash<QUuid, qsizetype> positions;
    positions.reserve(all.size());
    for (qsizetype i = 0; i < all.size(); ++i)
        positions.insert(all.at(i).id(), i);
    for (int row = 0; row < rowCount(); ++row) {
        const CleanupListRow& shown = rowAt(row);
        if (shown.isCategory())
            headerRows[size_t(shown.category.sortOrder())] = row;
        else if (const auto position = positions.constFind(shown.item->id()); position != positions.constEnd())
            itemRows[size_t(*position)] = row;
    }
}

void CleanupResultsListModel::takeTicks(const QList<CleanItem>& items)
{
    QList<int> changed;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const bool selected = items.at(i).isSelected();
        CleanItem& item = all[i];
        if (selected == item.isSelected())
            continue;
        selection.selectionChanged(item, selected);
        item.setSelected(selected);
        const CleanCategory category = item.category();
        const int headerRow = headerRows[size_t(category.sortOrder())];
        if (headerRow >= 0) {
            CleanupListRow& header = rowToChange(headerRow);
            header.selectedCount = selection.selectedCount(category);
            header.selectedBytes = selection.selectedBytes(category);
            changed.append(headerRow);
        }
        if (const int row = itemRows[size_t(i)]; row >= 0) {
            CleanupListRow& shown = rowToChange(row);
            shown.selected = selected;
            shown.item->setSelected(selected);
            changed.append(row);
        }
    }
    if (!changed.isEmpty())
        rowsChanged(std::move(changed));
}

QList<CleanupListRow> CleanupResultsListModel::rowsFor(const QList<CleanItem>& items,
                                                       const QSet<CleanCategory>& expanded)
{
    constexpr size_t categories = CleanCategory::caseCount;
    std::array<QList<const CleanItem*>, categories> groups;
    for (const CleanItem& item : items)
        groups[size_t(item.category().sortOrder())].append(&item);
    QList<CleanupListRow> rows;
    rows.reserve(items.size() + qsizetype(categories));
    bool first = true;
    for (const CleanCategory category : CleanCategory::allCases()) {
        const QList<const CleanItem*>& group = groups[size_t(category.sortOrder())];
        if (group.isEmpty())
            continue;
        CleanupListRow header;
        header.category = category;
        header.count = group.size();
        header.expanded = expanded.contains(category);
        header.afterAnother = !first;
        first = false;
        for (const CleanItem* item : group) {
            const qint64 bytes = item->recoverableSize();
            header.totalBytes = SaturatingMath::add(header.totalBytes, bytes);
            if (item->isSelected()) {
                ++header.selectedCount;
                header.selectedBytes = SaturatingMath::add(header.selectedBytes, bytes);
            }
        }
        const bool open = header.expanded;
        rows.append(std::move(header));
        if (!open)
            continue;
        for (const CleanItem* item : group) {
            CleanupListRow row;
            row.category = category;
            row.item = *item;
            row.selected = item->isSelected();
            rows.append(std::move(row));
        }
        rows.last().endsCategory = true;
    }
    return rows;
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
