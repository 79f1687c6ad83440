#pragma once

#include <QRectF>
#include <QWidget>

#include <vector>

// The static placeholder list shown while a list loads: `count` rows, each a
// 22 x 22 block, two text bars (170 x 10 over 255 x 8) and a 48 x 10 bar at
// the trailing edge, padded 8 on all edges; a divider inset by 8 between rows.
// All in KVColor::surfaceRaised (the lower text bar at 0.55). Nothing moves.
// Read by a screen reader as "Loading".
class KVSkeletonRows : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowHeight = 38;

    explicit KVSkeletonRows(int count, QWidget* parent = nullptr);

    void setCount(int count);
    int count() const { return count_; }

    // The height of `count` rows and the dividers between them.
    static int heightFor(int count);

    // One block of a row: where it lies, its corner radius and opacity.
    struct Block {
        QRectF rect;
        qreal radius;
        double opacity;
    };
    // The blocks of the row at index `index` in a list `width` points wide.
    static std::vector<Block> rowBlocks(int index, int width);
    // The dividers of `count` rows in a list `width` points wide.
    static std::vector<QRectF> dividers(int count, int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int count_;
};
