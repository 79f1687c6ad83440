#pragma once

#include "design/KVChart.h"

#include <QHash>
#include <QImage>
#include <QRectF>

#include <optional>
#include <vector>

// A row of bars over a fixed number of slots, filled from the right: the
// newest of `values` (oldest first) is the rightmost bar, empty slots stand on
// the left. 32 points high and as wide as its place. Bars are 2 apart, at
// least 1 wide, rounded into pills, aligned at the bottom; a bar's height is
// its share of the largest value (at least 1) times 32, never below 2. Bars
// with a value are filled with `color`, empty slots are 2-point stubs in
// KVColor::surfaceRaised. A capacity of 0 or less draws nothing.
//
// New values move the bars to their new heights with KVMotion::chart. Hidden
// from screen readers unless it has an accessibility label.
//
// Usage: auto* disk = new KVBarGraph(history, KVColor::blue, 60);
class KVBarGraph : public KVChart {
    Q_OBJECT

public:
    static constexpr int defaultCapacity = 60;
    static constexpr double barSpacing = 2.0;
    static constexpr double minimumBarHeight = 2.0;

    // One bar as drawn: where it stands and whether it holds a value.
    struct Bar {
        QRectF rect;
        bool holdsValue;

        friend bool operator==(const Bar&, const Bar&) = default;
    };

    KVBarGraph(std::vector<double> values, const QColor& color, int capacity = defaultCapacity,
               const std::optional<QString>& accessibilityLabel = std::nullopt, QWidget* parent = nullptr);

    void setValues(std::vector<double> values);
    void setCapacity(int capacity);
    int capacity() const { return capacity_; }

    // The value a full-height bar stands for: the largest value (values that
    // are not numbers left out), or 1 when that is below 1 or there is none.
    static double scale(const std::vector<double>& values);
    // The last `capacity` values, after as many empty slots as are needed to
    // make `capacity` slots; none for a capacity of 0 or less.
    static std::vector<std::optional<double>> slotValues(const std::vector<double>& values, int capacity);
    // The width of every bar when `capacity` bars share `width` points.
    static double barWidth(double width, int capacity);
    // The height of the bar of a slot: an empty slot and a value whose height
    // is below 2 or not a number give 2.
    static double barHeight(std::optional<double> value, double scale);
    // Every bar in an area of `size`, left to right.
    static std::vector<Bar> bars(const std::vector<double>& values, int capacity, QSizeF size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<double> targetHeights() const;
    // Draws one bar. A bar that is `moving`, on a backdrop and tall enough
    // is put together from pictures of its rounded top, one row of its
    // middle stretched and its rounded bottom, kept between frames: a frame
    // of a motion lays pictures where it would fill rounded shapes. At rest
    // every bar is its rounded fill.
    void drawBar(QPainter& painter, const QRectF& rect, const QColor& fill, bool moving);
    // The picture of a bar `width` device pixels wide standing `left`
    // (0 ... 1) into its first column, its top `topStep` eighths of a pixel
    // into its first row, on `surface`: its rounded top, one row of middle
    // and its rounded bottom.
    const QImage& barPicture(double left, double width, int topStep, const QColor& fill, const QColor& surface);
    // The picture of a whole bar too short for that, `heightSteps` eighths
    // of a pixel high, standing on its last row.
    const QImage& shortBarPicture(double left, double width, int heightSteps, const QColor& fill,
                                  const QColor& surface);
    // The kept picture under `key` for `fill` on `surface`: `size` pixels of
    // the surface with the rounded `bar` filled on it, made when first asked for.
    const QImage& keptPicture(quint64 key, const QColor& fill, const QColor& surface, QSize size, const QRectF& bar);

    int capacity_;
    // Bar heights as the last motion started and as it ends.
    std::vector<double> fromHeights;
    std::vector<double> toHeights;
    QHash<std::pair<quint64, quint64>, QImage> barPictures;
};
