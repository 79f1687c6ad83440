#include "ColumnGrid.h"

#include "design/KVEqualColumns.h"

#include <QGridLayout>
#include <cmath>

ColumnGrid::ColumnGrid(const QList<QWidget*>& cells, int columns, QWidget* parent)
    : QWidget(parent), m_grid(new QGridLayout(this)), m_columns(std::max(columns, 1))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(defaultSpacing);
    m_grid->setVerticalSpacing(defaultSpacing);
    setCells(cells);
}

int ColumnGrid::columnsFor(double width, double columnWidth, int maximum)
{
    if (!(width > 0) || !(columnWidth > 0))
        return 1;
    const double columns = std::floor(width / columnWidth);
    return columns >= maximum ? std::max(maximum, 1) : std::max(1, int(columns));
}

void ColumnGrid::setColumns(int columns)
{
    columns = std::max(columns, 1);
    if (columns == m_columns)
        return;
    m_columns = columns;
    place();
}

void ColumnGrid::setCells(const QList<QWidget*>& cells)
{
    for (QWidget* old : std::as_const(m_cells)) {
        if (!cells.contains(old)) {
            old->hide();
            old->deleteLater();
        }
    }
    m_cells = cells;
    for (QWidget* cell : std::as_const(m_cells)) {
        cell->setParent(this);
        KVEqualColumns::makeCell(cell);
        cell->show();
    }
    place();
}

void ColumnGrid::setSpacing(int horizontal, int vertical)
{
    m_grid->setHorizontalSpacing(horizontal);
    m_grid->setVerticalSpacing(vertical);
}

void ColumnGrid::place()
{
    KVEqualColumns::fill(m_grid, m_cells, m_columns);
}
