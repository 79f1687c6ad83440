#pragma once

#include "design/KVAnimatableVector.h"
#include "design/KVChart.h"

#include <QImage>
#include <QPainterPath>
#include <QRectF>

#include <optional>
#include <vector>

class QPainter;

// A line chart of recent samples (`values`, oldest first): a 1.5-point line in
// `color` (round caps and joins) over the area under it in `color` at 0.15,
// 32 points high and as wide as its place. The samples are mapped to the
// height through `domain` when one is given (values outside it sit on the
// edges), else through their own minimum and maximum (all equal: mid height).
// No samples draw nothing; one sample draws a flat line across.
//
// New values move the line with KVMotion::chart: the old points slide to the
// new ones, and a new sample rises out of the old last point. Hidden from
// screen readers unless it has an accessibility label.
//
// Usage: auto* free = new KVSparkLine(freeHistory, KVColor::safe);
class KVSparkLine : public KVChart {
    Q_OBJECT

public:
    static constexpr double lineWidth = 1.5;
    static constexpr double areaOpacity = 0.15;
    // The span a domain whose bounds are equal counts as.
    static constexpr double smallestSpan = 0.000001;

    // A fixed value range, bounds included.
    struct Domain {
        double lower;
        double upper;

        friend bool operator==(const Domain&, const Domain&) = default;
    };

    KVSparkLine(std::vector<double> values, const QColor& color, const std::optional<Domain>& domain = std::nullopt,
                const std::optional<QString>& accessibilityLabel = std::nullopt, QWidget* parent = nullptr);

    void setValues(std::vector<double> values);
    void setDomain(const std::optional<Domain>& domain);

    // The points between 0 and 1 that `values` are drawn at. Values that are
    // not numbers give 0 and are left out of the minimum and maximum.
    static std::vector<double> normalise(const std::vector<double>& values, const std::optional<Domain>& domain);

    // The points drawn now (moving while an animation runs).
    KVAnimatableVector shownPoints() const;

    // The height the points spread over in a chart `chartHeight` high.
    static double plotHeight(double chartHeight);
    // How far, in points, the farthest point moves from `from` to `to` over
    // `plotHeight` (the shorter list padded with its last point).
    static double largestShift(const KVAnimatableVector& from, const KVAnimatableVector& to, double plotHeight);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void moveTo(const KVAnimatableVector& target);
    void fillArea(QPainter& painter, const QPainterPath& area);

    std::optional<Domain> range;
    KVAnimatableVector from;
    KVAnimatableVector to;
    // The area drawn opaque, kept between frames.
    QImage areaPicture;
    // The area and the line as last drawn, and where.
    QPainterPath areaShape;
    QPainterPath lineShape;
    QRectF shapesPlot;
};
