/*
 * Lays cells out row by row in a reusable grid whose columns share the width equally.
 */
#include "design/KVEqualColumns.h"

#include <QGridLayout>
#include <QWidget>

#include <algorithm>

namespace KVEqualColumns {

void fill(QGridLayout* grid, const QList<QWidget*>& cells, int columns)
{
    while (grid->count() > 0)
        delete grid->takeAt(0);
    // A grid's column count never shrinks, so going from 4 columns to 2 would leave the old two
    // taking space without this reset.
    for (int c = 0; c < grid->columnCount(); ++c) {
        grid->setColumnStretch(c, 0);
        grid->setColumnMinimumWidth(c, 0);
    }
    const int count = std::max(columns, 1);
    // With 3 columns, cell 5 lands in row 1, column 2.
    for (int i = 0; i < cells.size(); ++i)
        grid->addWidget(cells[i], i / count, i % count, Qt::AlignTop);
    for (int c = 0; c < count; ++c) {
        grid->setColumnStretch(c, 1);
        grid->setColumnMinimumWidth(c, minimumColumnWidth);
    }
}

void makeCell(QWidget* cell)
{
    cell->setSizePolicy(QSizePolicy::Ignored, cell->sizePolicy().verticalPolicy());
    cell->setMinimumWidth(minimumColumnWidth);
}

} // namespace KVEqualColumns
