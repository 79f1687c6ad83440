#pragma once

#include <QList>

class QGridLayout;
class QWidget;

// Grids of equal flexible columns (the metric block's details, the storage
// legend): cells fill the columns row by row, top aligned, and every column
// takes the same share of the width, at least 10 points, whatever its texts.
namespace KVEqualColumns {

inline constexpr int minimumColumnWidth = 10;

// Lays `cells` into `grid` in `columns` columns (1 when fewer), replacing
// what the grid held. The cells keep their parent.
void fill(QGridLayout* grid, const QList<QWidget*>& cells, int columns);

// Makes `cell` take its column's width rather than its own.
void makeCell(QWidget* cell);

} // namespace KVEqualColumns
