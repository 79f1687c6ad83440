#include "design/KVProgressBar.h"

#include "design/KVAccessibility.h"
#include "design/KVAnimation.h"
#include "design/KVColor.h"
#include "design/KVPainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr qreal radius = 2.0;
}

KVProgressBar::KVProgressBar(double fraction, const QColor& color, QWidget* parent)
    : QWidget(parent),
      value(fraction),
      color(color),
      shown(new KVAnimation(KVMotion::fill, clampedFraction(fraction), this))
{
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    KVAccessibility::hide(this);
    connect(shown, &KVAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

double KVProgressBar::clampedFraction(double fraction)
{
    if (std::isnan(fraction) || fraction < 0.0)
        return 0.0;
    return std::min(fraction, 1.0);
}

double KVProgressBar::fillWidth(double fraction, double width)
{
    return std::max(width * clampedFraction(fraction), 0.0);
}

void KVProgressBar::setFraction(double fraction)
{
    value = fraction;
    shown->setTarget(clampedFraction(fraction));
}

void KVProgressBar::setColor(const QColor& newColor)
{
    color = newColor;
    update();
}

void KVProgressBar::paint(QPainter& painter, const QRectF& track, double shownFraction, const QColor& color)
{
    KVPainter::fill(painter, track, radius, KVColor::surfaceRaised);
    // The spring may overshoot its target for a moment; the fill stays inside
    // the track.
    const double width = std::clamp(shownFraction * track.width(), 0.0, track.width());
    if (width > 0.0)
        KVPainter::fill(painter, QRectF(track.left(), track.top(), width, track.height()), radius, color);
}

void KVProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect(), shown->value(), color);
}
