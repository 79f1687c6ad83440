/*
 * Keeps a chart's samples and paces its move to new ones; the drawing itself is left to
 * subclasses. takeValues() stores samples and tells whether they differ, startMotion() sends the
 * motion from 0 to 1 or straight to its end, and motionStep() decides which steps are worth a
 * repaint. The accessible name depends on both label and sample count, so a change of either
 * announces it again.
 */
#include "design/KVChart.h"

#include "design/KVAccessibility.h"
#include "design/KVAnimation.h"

#include <algorithm>
#include <cmath>

namespace {
// The smallest move worth drawing, in device pixels: less only changes the
// antialiasing of an edge a little.
constexpr double smallestVisibleShift = 1.0;
} // namespace

KVChart::KVChart(std::vector<double> values, const QColor& color, const std::optional<QString>& accessibilityLabel,
                 QWidget* parent)
    : QWidget(parent), values_(std::move(values)), motion(new KVAnimation(KVMotion::chart, 1.0, this)), color_(color),
      label(accessibilityLabel)
{
    setFixedHeight(chartHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    motion->setFrameInterval(KVMotion::smallMotionFrameMs);
    connect(motion, &KVAnimation::valueChanged, this, &KVChart::motionStep);
    relabel();
}

QString KVChart::figureName() const
{
    return label ? accessibilityText(*label, static_cast<qsizetype>(values_.size())) : QString();
}

QString KVChart::accessibilityText(const QString& label, qsizetype sampleCount)
{
    return label + QStringLiteral(", ") + QString::number(sampleCount) + QStringLiteral(" samples");
}

void KVChart::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

void KVChart::setBackdrop(const KVBackdrop& surface)
{
    backdrop = surface;
    backdrop.applyTo(this);
}

void KVChart::setAccessibilityLabel(const std::optional<QString>& newLabel)
{
    // No label and an empty label differ: relabel() hides the chart only for the first.
    if (newLabel == label)
        return;
    label = newLabel;
    relabel();
}

bool KVChart::sameSamples(const std::vector<double>& a, const std::vector<double>& b)
{
    // A missing reading (NaN) equals another missing reading, though NaN
    // never compares equal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); });
}

bool KVChart::takeValues(std::vector<double> values)
{
    if (sameSamples(values, values_))
        return false;
    // Compared before the move, which leaves the size of `values` unspecified.
    const bool sameCount = values.size() == values_.size();
    values_ = std::move(values);
    // The name counts the samples.
    if (label && !sameCount)
        KVAccessibility::announceName(this);
    return true;
}

void KVChart::startMotion(double largestShift, const QRect& area)
{
    // Points become device pixels here: a shift of 0.4 at a ratio of 2 is 0.8 and shows at once,
    // while 0.5 makes 1.0 and runs as a motion.
    moveLength = largestShift * devicePixelRatioF();
    moveArea = area;
    // motionStep() measures progress from this value, so each motion has to start it at 0.
    drawnAt = 0.0;
    if (moveLength < smallestVisibleShift || !KVAnimation::isSeen(this)) {
        motion->jumpTo(1.0);
        update(area);
        return;
    }
    // The motion starts from what is drawn.
    motion->jumpTo(0.0);
    motion->setTarget(1.0);
}

void KVChart::resizeEvent(QResizeEvent* event)
{
    // What moves is placed anew: a motion under way repaints all of it.
    moveArea = rect();
    QWidget::resizeEvent(event);
}

void KVChart::motionStep()
{
    const double at = motion->value();
    // With a move of 10 device pixels a repaint comes after each tenth of the way, and steps
    // between are skipped. The end is exempt, or the chart could stop just short of its final
    // shape.
    if (at < 1.0 && std::abs(at - drawnAt) * moveLength < smallestVisibleShift)
        return;
    drawnAt = at;
    update(moveArea);
}

void KVChart::relabel()
{
    KVAccessibility::hide(this, !label.has_value());
    if (label)
        KVAccessibility::setRole(this, QAccessible::Chart);
    // Comes last, when the hidden state and role already fit the new label.
    KVAccessibility::announceName(this);
}

QSize KVChart::sizeHint() const
{
    return QSize(160, chartHeight);
}

QSize KVChart::minimumSizeHint() const
{
    // A width of 0 lets a layout squeeze the chart as far as it needs; the height never gives.
    return QSize(0, chartHeight);
}
