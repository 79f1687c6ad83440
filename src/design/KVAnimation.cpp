#include "design/KVAnimation.h"

#include "design/KVFrameClock.h"

#include <QLayout>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>

KVAnimation::KVAnimation(KVMotion::Curve motionCurve, double initial, QObject* parent)
    : QObject(parent), curve(motionCurve), clock(new QVariantAnimation(this)), start(initial), target_(initial),
      value_(initial)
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
    return frames ? bool(frameSteps) : clock->state() == QAbstractAnimation::Running;
}

void KVAnimation::setTarget(double target)
{
    if (target == target_ && (isRunning() || value_ == target_))
        return;
    if (!KVMotion::animationsEnabled()) {
        jumpTo(target);
        return;
    }
    stop();
    start = value_;
    target_ = target;
    if (!frames) {
        clock->start();
        return;
    }
    // Listening may open the clock's beat.
    frameSteps = connect(frames, &KVFrameClock::ticked, this, &KVAnimation::frame);
    // Every frame of a motion shows it a whole interval further on; the
    // first shows it one interval in. An opening motion takes that step at
    // once, with whatever else changed in this pass (all of them exactly
    // one interval in, as they are painted together); one that joins a beat
    // under way takes it at the beat's next tick.
    if (frames->isOpening()) {
        startedAt = frames->beatOpenedAt() - frames->interval();
        frame(frames->beatOpenedAt());
        return;
    }
    startedAt = frames->nextTickAt() - frames->interval();
}

void KVAnimation::setFrameInterval(int milliseconds)
{
    stop();
    frames = milliseconds > 0 ? KVFrameClock::every(milliseconds) : nullptr;
}

bool KVAnimation::isSeen(const QWidget* widget)
{
    return !widget->isVisible() || awaitsLayout(widget) || !widget->visibleRegion().isEmpty();
}

bool KVAnimation::awaitsLayout(const QWidget* widget)
{
    // A layout that is to be redone has no geometry until it is (an added
    // widget, or a size hint that changed, clears it), and whatever it
    // places, down to `widget`, stands where it stood before.
    for (const QWidget* above = widget->parentWidget(); above; above = above->parentWidget()) {
        if (const QLayout* layout = above->layout(); layout && layout->geometry().isNull())
            return true;
        if (above->isWindow())
            break;
    }
    return false;
}

void KVAnimation::jumpTo(double value)
{
    stop();
    start = target_ = value;
    if (value_ != value) {
        value_ = value;
        emit valueChanged();
    }
    emit finished();
}

void KVAnimation::stop()
{
    clock->stop();
    disconnect(frameSteps);
    frameSteps = {};
}

void KVAnimation::frame(qint64 now)
{
    const double progress = double(now - startedAt) / double(std::max(curve.durationMs(), 1));
    if (progress < 1.0) {
        step(progress);
        return;
    }
    stop();
    step(1.0);
    emit finished();
}

void KVAnimation::step(double progress)
{
    const double next = start + (target_ - start) * curve.valueAt(progress);
    if (next != value_) {
        value_ = next;
        emit valueChanged();
    }
}
