#include "screens/overview/StorageRowList.h"

#include "design/KVRowDivider.h"
#include "screens/common/ScreenLayout.h"
#include "screens/overview/StorageCategoryRow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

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
    while (rows_.size() > rows.size()) {
        ScreenLayout::dropLast(rows_);
        if (!dividers.isEmpty())
            ScreenLayout::dropLast(dividers);
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const bool canSelect = selectable && selectable(rows[i]);
        if (i < rows_.size()) {
            rows_[i]->setRow(rows[i]);
            rows_[i]->setSelectable(canSelect);
            continue;
        }
        if (i > 0) {
            QWidget* divider = insetDivider();
            dividers << divider;
            column->addWidget(divider);
        }
        auto* added = new StorageCategoryRow(rows[i], compactRows, canSelect);
        // The row shows the value of its position, which changes with updates.
        connect(added, &StorageCategoryRow::selected, this, [this, added] { emit rowSelected(added->row().id); });
        rows_ << added;
        column->addWidget(added);
    }
}
