/*
 * Lays out a list of cell widgets in a grid whose column count can change. setCells and setColumns
 * update the stored state and end in place(), which hands the whole list to KVEqualColumns.
 * setSpacing touches the layout alone.
 */
#include "ColumnGrid.h"

#include "design/KVEqualColumns.h"

#include <QGridLayout>
#include <cmath>

ColumnGrid::ColumnGrid(const QList<QWidget*>& cells, int columns, QWidget* parent)
    : QWidget(parent), grid(new QGridLayout(this)), columns_(std::max(columns, 1))
{
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(defaultSpacing);
    grid->setVerticalSpacing(defaultSpacing);
    setCells(cells);
}

int ColumnGrid::columnsFor(double width, double columnWidth, int maximum)
{
    // The negated tests also catch NaN, for which each comparison is false.
    if (!(width > 0) || !(columnWidth > 0))
        return 1;
    const double columns = std::floor(width / columnWidth);
    // Compared as a double, since a huge quotient would not fit an int. Width 700 over 300 gives
    // 2.
    return columns >= maximum ? std::max(maximum, 1) : std::max(1, int(columns));
}

void ColumnGrid::setColumns(int columns)
{
    columns = std::max(columns, 1);
    if (columns == columns_)
        return;
    columns_ = columns;
    place();
}

void ColumnGrid::setCells(const QList<QWidget*>& cells)
{
    for (QWidget* old : std::as_const(cells_)) {
        if (!cells.contains(old)) {
            // Hidden at once, because deleteLater keeps the widget alive until the event loop
            // runs.
            old->hide();
            old->deleteLater();
        }
    }
    cells_ = cells;
    for (QWidget* cell : std::as_const(cells_)) {
        cell->setParent(this);
        KVEqualColumns::makeCell(cell);
        cell->show();
    }
    place();
}

void ColumnGrid::setSpacing(int horizontal, int vertical)
{
    grid->setHorizontalSpacing(horizontal);
    grid->setVerticalSpacing(vertical);
}

void ColumnGrid::place()
{
    KVEqualColumns::fill(grid, cells_, columns_);
}
