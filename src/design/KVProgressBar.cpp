/*
 * Draws a rounded track and a fill whose width follows a KVFillMotion. setFraction() gives the
 * motion a target and starts the frame timer; each tick advances the motion by the time since the
 * last one and repaints, until it settles and the timer stops. With animations off, or through
 * showFraction(), the fill jumps instead.
 */
#include "design/KVProgressBar.h"

#include "design/KVAccessibility.h"
#include "design/KVColor.h"
#include "design/KVPainter.h"
#include "platform/FramePace.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {
constexpr qreal radius = 2.0;
// A longer gap between frames (a busy main thread) counts as this much, so
// the fill does not leap.
constexpr double longestStep = 0.05;
} // namespace

KVProgressBar::KVProgressBar(double fraction, const QColor& barColor, QWidget* parent)
    : QWidget(parent), fraction_(fraction), color(barColor), motion(KVMotion::fill, clampedFraction(fraction)),
      frames(new QTimer(this))
{
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    KVAccessibility::hide(this);
    frames->setInterval(FramePace::frameMilliseconds);
    frames->setTimerType(Qt::PreciseTimer);
    connect(frames, &QTimer::timeout, this, &KVProgressBar::step);
}

double KVProgressBar::clampedFraction(double fraction)
{
    // A NaN compares false with 0.0 and would come out of std::min() unchanged, so it needs its
    // own test.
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
    fraction_ = fraction;
    const double target = clampedFraction(fraction);
    if (!KVMotion::animationsEnabled()) {
        showFraction(fraction);
        return;
    }
    // Clamped values are compared, so going from 1.0 to 1.2 starts no frames.
    if (target == motion.target())
        return;
    motion.setTarget(target);
    if (!frames->isActive()) {
        // Started only with an idle timer, so time at rest is not counted in the first step. While
        // frames run, the clock is left alone and no elapsed time is lost.
        sinceStep.start();
        frames->start();
    }
}

void KVProgressBar::showFraction(double fraction)
{
    fraction_ = fraction;
    frames->stop();
    motion.jumpTo(clampedFraction(fraction));
    update();
}

void KVProgressBar::step()
{
    // restart() returns the milliseconds since the last tick and resets the clock: 20 ms gives
    // 0.02 s, a 400 ms stall only 0.05 s.
    const double seconds = std::min(static_cast<double>(sinceStep.restart()) / 1000.0, longestStep);
    motion.advance(seconds);
    if (motion.isSettled())
        frames->stop();
    update();
}

void KVProgressBar::setColor(const QColor& newColor)
{
    if (newColor == color)
        return;
    color = newColor;
    update();
}

void KVProgressBar::paint(QPainter& painter, const QRectF& track, double shownFraction, const QColor& fillColor)
{
    KVPainter::fill(painter, track, radius, KVColor::surfaceRaised);
    // The spring may overshoot its target for a moment; the fill stays inside
    // the track.
    const double width = std::clamp(shownFraction * track.width(), 0.0, track.width());
    if (width > 0.0)
        KVPainter::fill(painter, QRectF(track.left(), track.top(), width, track.height()), radius, fillColor);
}

void KVProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect(), motion.value(), color);
}
