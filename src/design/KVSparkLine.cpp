#include "design/KVSparkLine.h"

#include "design/KVAnimation.h"
#include "design/KVColor.h"
#include "design/KVSparkShape.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

KVSparkLine::KVSparkLine(std::vector<double> values, const QColor& color, const std::optional<Domain>& domain,
                         const std::optional<QString>& accessibilityLabel, QWidget* parent)
    : KVChart(std::move(values), color, accessibilityLabel, parent), range(domain)
{
    from = to = KVAnimatableVector{normalise(values_, range)};
}

std::vector<double> KVSparkLine::normalise(const std::vector<double>& values, const std::optional<Domain>& domain)
{
    std::vector<double> points;
    points.reserve(values.size());
    auto held = [](double point) {
        if (!(point > 0.0)) // NaN too
            return 0.0;
        return std::min(point, 1.0);
    };
    if (domain) {
        const double span = std::max(domain->upper - domain->lower, smallestSpan);
        for (double value : values)
            points.push_back(held((value - domain->lower) / span));
        return points;
    }
    double lowest = 0.0;
    double highest = 0.0;
    bool any = false;
    for (double value : values) {
        if (std::isnan(value))
            continue;
        lowest = any ? std::min(lowest, value) : value;
        highest = any ? std::max(highest, value) : value;
        any = true;
    }
    const double span = highest - lowest;
    for (double value : values)
        points.push_back(span > 0.0 ? held((value - lowest) / span) : 0.5);
    return points;
}

KVAnimatableVector KVSparkLine::shownPoints() const
{
    if (!motion->isRunning())
        return to;
    return from + (to - from).scaled(motion->value());
}

void KVSparkLine::moveTo(const KVAnimatableVector& target)
{
    if (target == to)
        return;
    from = shownPoints();
    to = target;
    // A sample that joins or leaves spreads the points anew at once.
    if (from.values.size() != to.values.size())
        update();
    startMotion(largestShift(from, to, plotHeight(height())), rect());
}

double KVSparkLine::plotHeight(double chartHeight)
{
    // The line stays half its width inside the top and bottom edges.
    return std::max(chartHeight - lineWidth, 0.0);
}

double KVSparkLine::largestShift(const KVAnimatableVector& from, const KVAnimatableVector& to, double plotHeight)
{
    // The points move up and down only: a sample that joins spreads them
    // anew along the width at once, and rises out of the old last point.
    const size_t count = std::max(from.values.size(), to.values.size());
    const std::vector<double> start = from.padded(count).values;
    const std::vector<double> end = to.padded(count).values;
    double largest = 0.0;
    for (size_t i = 0; i < count; ++i)
        largest = std::max(largest, std::abs(end[i] - start[i]) * plotHeight);
    return largest;
}

void KVSparkLine::setValues(std::vector<double> values)
{
    if (!takeValues(std::move(values)))
        return;
    moveTo(KVAnimatableVector{normalise(values_, range)});
}

void KVSparkLine::setDomain(const std::optional<Domain>& domain)
{
    range = domain;
    from = to = KVAnimatableVector{normalise(values_, range)};
    motion->jumpTo(1.0);
    update();
}

void KVSparkLine::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    backdrop.fill(painter, event->rect());
    const KVAnimatableVector points = shownPoints();
    if (points.values.empty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    // The line is kept half its width inside the top and bottom edges, so that
    // a value on either edge is drawn whole.
    const double inset = lineWidth / 2.0;
    const QRectF plot = QRectF(rect()).adjusted(0, inset, 0, -inset);
    // The shapes are made when the number of points or the size changes;
    // the frames of a motion move their points.
    const KVSparkShape area{points, true};
    const KVSparkShape line{points, false};
    if (plot != shapesPlot || !area.place(areaShape, plot) || !line.place(lineShape, plot)) {
        areaShape = area.path(plot);
        lineShape = line.path(plot);
        shapesPlot = plot;
    }
    // On a known surface the area is that surface mixed with the colour: an
    // opaque fill, the same blend as laying the colour on at the area's
    // opacity.
    if (const std::optional<QColor> surface = backdrop.colourNow())
        painter.fillPath(areaShape, KVColor::mix(*surface, color(), areaOpacity));
    else
        fillArea(painter, areaShape);
    QPen pen(color(), lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(lineShape);
}

void KVSparkLine::fillArea(QPainter& painter, const QPainterPath& area)
{
    // Filling a shape with a translucent colour takes the painter's slow
    // path: it hands the spans to helper threads and waits for them, some
    // hundred microseconds for this small area, on every frame of a motion.
    // The area is drawn in the opaque colour into a picture, a fast fill,
    // and the picture laid on at the area's opacity: the same blend, in
    // another order of rounding (channels within 2 of 255 of a direct fill).
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    if (areaPicture.size() != pixels || areaPicture.devicePixelRatio() != ratio) {
        areaPicture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        areaPicture.setDevicePixelRatio(ratio);
    }
    areaPicture.fill(Qt::transparent);
    {
        QPainter picture(&areaPicture);
        picture.setRenderHint(QPainter::Antialiasing);
        picture.fillPath(area, color());
    }
    painter.save();
    painter.setOpacity(areaOpacity);
    painter.drawImage(QPointF(0, 0), areaPicture);
    painter.restore();
}
