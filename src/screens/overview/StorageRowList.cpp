/*
 * Keeps a column of row widgets matched by position to a list of row values, with dividers between
 * them. prepare() may append rows early and marks where they begin; the next setRows() clears that
 * mark, discards prepared rows that no longer fit, then drops, updates or appends. appendRow() and
 * dropRowsFrom() together keep one divider fewer than rows.
 */
#include "screens/overview/StorageRowList.h"

#include "design/KVRowDivider.h"
#include "screens/common/ScreenLayout.h"
#include "screens/overview/StorageCategoryRow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int dividerInset = 8;

QWidget* insetDivider()
{
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(dividerInset, 0, dividerInset, 0);
    layout->addWidget(new KVRowDivider);
    return holder;
}

} // namespace

StorageRowList::StorageRowList(bool compact, QWidget* parent)
    : QWidget(parent), compactRows(compact), column(ScreenLayout::columnLayout(this, 0))
{
}

void StorageRowList::setRows(const QList<StorageComposition::Row>& rows, const Selectable& selectable)
{
    if (preparedFrom) {
        // With 3 rows shown and 2 more prepared, kept starts at 3; if index 3 matches and index 4
        // differs, it ends at 4 and only that last row is made again.
        qsizetype kept = *std::exchange(preparedFrom, std::nullopt);
        while (kept < rows_.size() && kept < rows.size() && rows_[kept]->row() == rows[kept])
            ++kept;
        dropRowsFrom(kept);
    }
    dropRowsFrom(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const bool canSelect = selectable && selectable(rows[i]);
        if (i < rows_.size()) {
            rows_[i]->setRow(rows[i]);
            rows_[i]->setSelectable(canSelect);
            continue;
        }
        appendRow(rows[i], canSelect);
    }
}

void StorageRowList::prepare(const QList<StorageComposition::Row>& coming, const Selectable& selectable)
{
    if (preparedFrom || coming.size() <= rows_.size())
        return;
    // Recorded before the loop, since appendRow() lengthens rows_.
    preparedFrom = rows_.size();
    for (qsizetype i = rows_.size(); i < coming.size(); ++i)
        appendRow(coming[i], selectable && selectable(coming[i]));
}

void StorageRowList::appendRow(const StorageComposition::Row& row, bool canSelect)
{
    if (!rows_.isEmpty()) {
        QWidget* divider = insetDivider();
        dividers << divider;
        column->addWidget(divider);
    }
    auto* added = new StorageCategoryRow(row, compactRows, canSelect);
    // The row shows the value of its position, which changes with updates.
    connect(added, &StorageCategoryRow::selected, this, [this, added] { emit rowSelected(added->row().id); });
    rows_ << added;
    column->addWidget(added);
}

void StorageRowList::dropRowsFrom(qsizetype index)
{
    while (rows_.size() > index) {
        // Dropping from 1 takes 3 rows and 2 dividers to 1 and 0; the first row has no divider,
        // hence the check.
        ScreenLayout::dropLast(rows_);
        if (!dividers.isEmpty())
            ScreenLayout::dropLast(dividers);
    }
}
