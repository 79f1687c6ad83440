#pragma once

#include <QList>
#include <QWidget>

class QGridLayout;

// A grid of equal flexible columns whose count the owner sets (from a column
// rule and the width at hand): cells fill the columns row by row, top
// aligned, 12 points apart both ways unless told otherwise. Changing the
// count moves the cells; nothing is rebuilt, so hover and focus survive.
//
// Usage: auto* grid = new ColumnGrid({card1, card2, card3, card4});
//        grid->setColumns(CleanupCategoryCard::gridColumns(width));
class ColumnGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int defaultSpacing = 12;

    // The column rule of most grids: 1 when `width` is 0 or less (or not a
    // number), else the whole part of width / columnWidth held to 1...maximum.
    static int columnsFor(double width, double columnWidth, int maximum);

    explicit ColumnGrid(const QList<QWidget*>& cells = {}, int columns = 1, QWidget* parent = nullptr);

    // Sets the column count (at least 1); the cells move only when it changes.
    void setColumns(int columns);
    int columns() const { return columns_; }
    // Replaces the cells (the old ones are deleted unless they are among the new).
    void setCells(const QList<QWidget*>& cells);
    const QList<QWidget*>& cells() const { return cells_; }
    void setSpacing(int horizontal, int vertical);

private:
    void place();

    QGridLayout* grid;
    QList<QWidget*> cells_;
    int columns_ = 1;
};
