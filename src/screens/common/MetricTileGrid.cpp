/*
 * Keeps one cell of widgets per tile and changes those widgets in place when new tiles arrive.
 * setTiles() trims, updates or adds cells by position, and placeCells() lays their panels out
 * again only when the number of tiles or of columns has changed. The cells point at widgets owned
 * through the widget tree, so a cell and its panel have to go together.
 */
#include "MetricTileGrid.h"

#include "design/ColumnCount.h"
#include "design/KVColor.h"
#include "design/KVElidedLabel.h"
#include "design/KVEqualColumns.h"
#include "design/KVFont.h"
#include "design/KVMetricBlock.h"
#include "design/KVPanel.h"
#include "design/KVWrappingLabel.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

MetricTileGrid::MetricTileGrid(QWidget* parent) : QWidget(parent), grid(new QGridLayout(this))
{
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(spacing);
    grid->setVerticalSpacing(spacing);
}

void MetricTileGrid::setTiles(const QList<MetricTile>& tiles)
{
    if (tiles == tiles_)
        return;
    // Taken before the loops below, which bring cells to the same size as tiles.
    const bool countChanged = tiles.size() != cells.size();
    // Surplus cells go from the end, so the tile at position i keeps the widgets at position i.
    // Going from 4 tiles to 3 deletes the last panel and updates the first three.
    while (cells.size() > tiles.size())
        delete cells.takeLast().panel;
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        if (i < cells.size())
            updateCell(cells[i], tiles[i]);
        else
            cells.append(makeCell(tiles[i]));
    }
    tiles_ = tiles;
    if (countChanged)
        placeCells();
}

KVPanel* MetricTileGrid::panel(int index) const
{
    return index >= 0 && index < cells.size() ? cells[index].panel : nullptr;
}

KVMetricBlock* MetricTileGrid::block(int index) const
{
    return index >= 0 && index < cells.size() ? cells[index].block : nullptr;
}

QWidget* MetricTileGrid::captionView(int index) const
{
    return index >= 0 && index < cells.size() ? cells[index].caption : nullptr;
}

void MetricTileGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize within the same column count needs no new placement. columns_ starts at 0 and is
    // set by placeCells().
    if (columnCount({4, 2, 1}, event->size().width(), minimumTileWidth) != columns_)
        placeCells();
}

QWidget* MetricTileGrid::makeCaption(const MetricTile& tile)
{
    if (!tile.caption)
        return nullptr;
    if (tile.captionLines > 1)
        return new KVWrappingLabel(*tile.caption, KVFont::caption(), KVColor::textTertiary);
    return new KVElidedLabel(*tile.caption, KVFont::caption(), KVColor::textTertiary, Qt::ElideMiddle);
}

MetricTileGrid::Cell MetricTileGrid::makeCell(const MetricTile& tile)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* block =
        new KVMetricBlock(tile.label, tile.systemImage, tile.value, tile.unit, tile.tint, KVMetricBlock::Size::medium);
    column->addWidget(block);
    QWidget* caption = makeCaption(tile);
    if (caption)
        column->addWidget(caption);
    // The stretch takes the spare height when the panel is taller than its content, which keeps
    // the block and caption together at the top.
    column->addStretch(1);
    auto* panel = new KVPanel(true, 16, content, this);
    KVEqualColumns::makeCell(panel);
    return {panel, block, caption, tile.captionLines};
}

void MetricTileGrid::updateCell(Cell& cell, const MetricTile& tile)
{
    cell.block->setLabel(tile.label);
    cell.block->setSystemImage(tile.systemImage);
    cell.block->setValue(tile.value);
    cell.block->setUnit(tile.unit);
    cell.block->setTint(tile.tint);
    // The caption widget can be kept only if there was one and still is, or there was none and
    // still is none, with the same line count. A change from 1 line to 2 needs another class of
    // label, so it is built anew.
    const bool sameKind =
        (cell.caption != nullptr) == tile.caption.has_value() && cell.captionLines == tile.captionLines;
    if (sameKind && cell.caption) {
        if (auto* elided = qobject_cast<KVElidedLabel*>(cell.caption))
            elided->setText(*tile.caption);
        else if (auto* wrapping = qobject_cast<KVWrappingLabel*>(cell.caption))
            wrapping->setText(*tile.caption);
        return;
    }
    if (sameKind)
        return;
    delete cell.caption;
    cell.caption = makeCaption(tile);
    cell.captionLines = tile.captionLines;
    if (cell.caption) {
        // The cast relies on makeCell() giving the content a QVBoxLayout.
        auto* column = static_cast<QVBoxLayout*>(cell.panel->content()->layout());
        // With the old caption gone the column holds the block at 0 and the stretch at 1, so
        // inserting at 1 puts the caption between them.
        column->insertWidget(1, cell.caption);
    }
}

void MetricTileGrid::placeCells()
{
    columns_ = columnCount({4, 2, 1}, width(), minimumTileWidth);
    QList<QWidget*> panels;
    for (const Cell& cell : cells)
        panels << cell.panel;
    KVEqualColumns::fill(grid, panels, columns_);
}
