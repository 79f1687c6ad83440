#pragma once

#include "design/KVFillMotion.h"

#include <QColor>
#include <QElapsedTimer>
#include <QWidget>

class QPainter;
class QTimer;

// A thin determinate bar for shares and progress: 4 points high, as wide as
// its place; a KVColor::surfaceRaised track with a fill of `color` from the
// leading edge, both rounded with radius 2. A new fraction moves the fill with
// KVMotion::fill (KVFillMotion: a new fraction while the fill moves changes
// where it goes, not how fast it goes, so a stream of updates is followed
// closely). Hidden from accessibility: the text beside it states the figure.
class KVProgressBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int barHeight = 4;

    KVProgressBar(double fraction, const QColor& color, QWidget* parent = nullptr);

    void setFraction(double fraction);
    // Shows `fraction` at once, without motion (the last state of a run,
    // before the view goes).
    void showFraction(double fraction);
    // The share the fill shows now (moving towards clampedFraction(fraction())).
    double shownFraction() const { return motion.value(); }
    // Whether the fill is on its way to a new fraction.
    bool isMoving() const { return !motion.isSettled(); }
    void setColor(const QColor& color);
    double fraction() const { return fraction_; }

    // The share the fill shows: 0 below 0 and for a fraction that is not a
    // number, 1 from 1 up, else the fraction.
    static double clampedFraction(double fraction);
    // The fill's width in a bar `width` points wide.
    static double fillWidth(double fraction, double width);

    QSize sizeHint() const override { return QSize(120, barHeight); }

    // Paints a bar whose fill shows `shownFraction` into `rect`, as the widget
    // does; for lists that paint their rows.
    static void paint(QPainter& painter, const QRectF& rect, double shownFraction, const QColor& fillColor);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void step();

    double fraction_;
    QColor color;
    KVFillMotion motion;
    QTimer* frames;
    QElapsedTimer sinceStep;
};
