#pragma once

#include "design/KVBackdrop.h"
#include "design/KVNamedFigure.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class KVAnimation;

// What the bar graph and the spark line share: recent samples (oldest first)
// drawn in one colour, 32 points high and as wide as their place, moving to new
// samples with KVMotion::chart at the small motions' frame rate
// (KVMotion::smallMotionFrameMs; see startMotion). Hidden from screen readers
// unless given an accessibility label; with one, read as a chart named
// "label, N samples".
class KVChart : public QWidget, public KVNamedFigure {
    Q_OBJECT

public:
    static constexpr int chartHeight = 32;

    void setColor(const QColor& color);
    QColor color() const { return color_; }
    void setAccessibilityLabel(const std::optional<QString>& label);
    // "label, N samples"; empty without a label.
    QString figureName() const override;
    // The surface the chart stands on, painted under it (KVBackdrop): with
    // one the chart is opaque and a frame repaints the chart alone.
    void setBackdrop(const KVBackdrop& backdrop);
    const std::vector<double>& values() const { return values_; }

    // The name a labelled chart is read by: the label, ", ", the number of
    // samples (all of them, not only those drawn) and " samples".
    static QString accessibilityText(const QString& label, qsizetype sampleCount);
    // Whether two sample lists are the same: equal lengths and values, a
    // value that is not a number matching one that is not a number.
    static bool sameSamples(const std::vector<double>& a, const std::vector<double>& b);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

    KVChart(std::vector<double> values, const QColor& color, const std::optional<QString>& accessibilityLabel,
            QWidget* parent);

    // Keeps `values` as the samples; false when they are the samples shown
    // (sameSamples).
    bool takeValues(std::vector<double> values);

    // Moves to the new samples, whose drawing moves nothing by more than
    // `largestShift` points and nothing outside `area`. A move of less than
    // a device pixel only changes the antialiasing of an edge, and a move
    // nobody can see (KVAnimation::isSeen) is for nobody: both show at once
    // and run no frames. A motion starts from what is drawn and repaints
    // `area` only, and only once its drawing has moved a device pixel since
    // the last frame drawn (the last frame is always drawn).
    void startMotion(double largestShift, const QRect& area);

    std::vector<double> values_;
    KVBackdrop backdrop;
    // Runs from 0 to 1 while the chart moves to new samples.
    KVAnimation* motion;

private:
    void relabel();
    void motionStep();

    QColor color_;
    std::optional<QString> label;
    // The motion under way: how far its drawing moves, where, and the
    // motion's value at the last frame drawn.
    double moveLength = 0.0;
    QRect moveArea;
    double drawnAt = 0.0;
};
