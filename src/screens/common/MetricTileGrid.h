#pragma once

#include "screens/common/MetricTile.h"

#include <QList>
#include <QWidget>

class KVMetricBlock;
class KVPanel;
class QGridLayout;
class QVBoxLayout;

// The grid of metric tiles at the top of a list screen: each tile a
// hoverable KVPanel (padding 16) holding a medium KVMetricBlock and, under it
// (4 apart), the tile's caption in KVFont::caption and KVColor::textTertiary.
// Columns: columnCount({4, 2, 1}, width, 194), equal and at least 10 wide,
// 12 apart, rows 12 apart, cells aligned to the top.
//
// setTiles() updates the tiles in place, so a changed figure rolls (the
// metric block's own motion) rather than being rebuilt.
class MetricTileGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int spacing = 12;
    static constexpr int minimumTileWidth = 194;

    explicit MetricTileGrid(QWidget* parent = nullptr);

    void setTiles(const QList<MetricTile>& tiles);
    const QList<MetricTile>& tiles() const { return tiles_; }

    int columns() const { return columns_; }
    KVPanel* panel(int index) const;
    KVMetricBlock* block(int index) const;
    // The caption under tile `index` (a KVElidedLabel for one line, else a
    // KVWrappingLabel), or nullptr when it has none.
    QWidget* captionView(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Cell {
        KVPanel* panel;
        KVMetricBlock* block;
        QWidget* caption;
        int captionLines;
    };
    Cell makeCell(const MetricTile& tile);
    void updateCell(Cell& cell, const MetricTile& tile);
    static QWidget* makeCaption(const MetricTile& tile);
    void placeCells();

    QGridLayout* grid;
    QList<Cell> cells;
    QList<MetricTile> tiles_;
    int columns_ = 0;
};
