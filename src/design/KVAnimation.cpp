#include "design/KVAnimation.h"

#include <QVariantAnimation>

#include <algorithm>

KVAnimation::KVAnimation(KVMotion::Curve motionCurve, double initial, QObject* parent)
    : QObject(parent),
      curve(motionCurve),
      clock(new QVariantAnimation(this)),
      start(initial),
      end(initial),
      current(initial)
{
    // The clock runs linearly from 0 to 1; the curve shapes it in step().
    clock->setStartValue(0.0);
    clock->setEndValue(1.0);
    clock->setDuration(std::max(motionCurve.durationMs(), 1));
    connect(clock, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& progress) { step(progress.toDouble()); });
    connect(clock, &QVariantAnimation::finished, this, &KVAnimation::finished);
}

bool KVAnimation::isRunning() const
{
    return clock->state() == QAbstractAnimation::Running;
}

void KVAnimation::setTarget(double target)
{
    if (target == end && (isRunning() || current == end))
        return;
    if (!KVMotion::animationsEnabled()) {
        jumpTo(target);
        return;
    }
    clock->stop();
    start = current;
    end = target;
    clock->start();
}

void KVAnimation::jumpTo(double value)
{
    clock->stop();
    start = end = value;
    if (current != value) {
        current = value;
        emit valueChanged();
    }
    emit finished();
}

void KVAnimation::step(double progress)
{
    const double next = start + (end - start) * curve.valueAt(progress);
    if (next != current) {
        current = next;
        emit valueChanged();
    }
}
