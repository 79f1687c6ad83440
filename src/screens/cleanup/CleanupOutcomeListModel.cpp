/*
 * Turns clean-up results into keyed rows and answers each role's text from a row, the kind fixed
 * at construction choosing which detail and size are read.
 */
#include "screens/cleanup/CleanupOutcomeListModel.h"

#include "engine/util/ByteFormatter.h"
#include "engine/util/PathFormatter.h"

CleanupOutcomeListModel::CleanupOutcomeListModel(Kind kind, std::optional<FilePath> homeFolder, QObject* parent)
    : KeyedRowsModel(parent), kind_(kind), home(std::move(homeFolder))
{
}

void CleanupOutcomeListModel::setResults(const QList<ItemCleanupResult>& results)
{
    // The key is the position in the list, so a row keeps its identity between two calls only
    // while its result keeps its place.
    QList<CleanupOutcomeRow> rows;
    rows.reserve(results.size());
    for (qsizetype i = 0; i < results.size(); ++i)
        rows.append(CleanupOutcomeRow{i, results.at(i)});
    setRows(std::move(rows));
}

QVariant CleanupOutcomeListModel::rowData(const CleanupOutcomeRow& row, int role) const
{
    const CleanItem& item = row.result.item;
    const bool removed = kind_ == Kind::removed;
    switch (role) {
    case Qt::DisplayRole:
        return item.name();
    case detailRole:
        return removed ? PathFormatter::abbreviatedParent(item.url(), home) : row.result.status.message();
    case sizeTextRole:
        return ByteFormatter::format(removed ? row.result.bytesFreed : item.recoverableSize());
    case Qt::AccessibleTextRole:
        // Asks this same method for the other two roles, so the accessible text states the detail
        // and size that the row shows, whichever the kind.
        return item.name() + QStringLiteral(", ") + rowData(row, detailRole).toString() + QStringLiteral(", ")
               + rowData(row, sizeTextRole).toString();
    case Qt::ToolTipRole:
        return item.url().toString();
    default:
        return {};
    }
}
