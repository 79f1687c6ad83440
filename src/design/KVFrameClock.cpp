#include "design/KVFrameClock.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaMethod>
#include <QPointer>

#include <algorithm>

#include <utility>

namespace {

// The clocks live as long as the application.
QHash<int, QPointer<KVFrameClock>>& clocks()
{
    static QHash<int, QPointer<KVFrameClock>> made;
    return made;
}

bool steppedByHand = false;

} // namespace

KVFrameClock* KVFrameClock::every(int milliseconds)
{
    QPointer<KVFrameClock>& clock = clocks()[milliseconds];
    if (!clock)
        clock = new KVFrameClock(milliseconds, QCoreApplication::instance());
    return clock;
}

KVFrameClock::KVFrameClock(int milliseconds, QObject* parent) : QObject(parent), interval_(milliseconds)
{
    epoch.start();
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(milliseconds);
    connect(&timer, &QTimer::timeout, this, &KVFrameClock::tick);
}

qint64 KVFrameClock::now() const
{
    return steppedByHand ? handTime : realShift + epoch.elapsed();
}

qint64 KVFrameClock::nextTickAt() const
{
    if (steppedByHand)
        return nextTick;
    return now() + std::max(timer.remainingTime(), 0);
}

void KVFrameClock::setSteppedByHand(bool byHand)
{
    if (byHand == steppedByHand)
        return;
    for (KVFrameClock* clock : std::as_const(clocks())) {
        if (!clock)
            continue;
        if (byHand) {
            clock->handTime = clock->now();
            clock->nextTick = clock->handTime + clock->interval_;
            clock->timer.stop();
        } else {
            clock->realShift = clock->handTime - clock->epoch.elapsed();
            if (clock->isTicking_)
                clock->timer.start();
        }
    }
    steppedByHand = byHand;
}

void KVFrameClock::step(qint64 milliseconds)
{
    if (!steppedByHand)
        return;
    // A tick may make a clock of another rate: the clocks there were step.
    for (const QPointer<KVFrameClock>& clock : clocks().values()) {
        if (clock)
            clock->stepBy(milliseconds);
    }
}

void KVFrameClock::stepBy(qint64 milliseconds)
{
    handTime += milliseconds;
    if (!isTicking_ || handTime < nextTick)
        return;
    // As a timer that fires late: the next tick keeps the beat, or comes a
    // whole interval after this one when the beat was missed.
    nextTick += interval_;
    if (nextTick <= handTime)
        nextTick = handTime + interval_;
    tick();
}

void KVFrameClock::connectNotify(const QMetaMethod& signal)
{
    if (signal != QMetaMethod::fromSignal(&KVFrameClock::ticked) || isTicking_)
        return;
    isTicking_ = true;
    openBeat();
    if (steppedByHand)
        nextTick = handTime + interval_;
    else
        timer.start();
}

void KVFrameClock::openBeat()
{
    isOpening_ = true;
    beatOpenedAt_ = now();
    // The opening lasts until the events posted in this pass are handled:
    // a window's update is posted at a lower priority, so every motion
    // started before its frame is painted is an opening one.
    QMetaObject::invokeMethod(
        this, [this] { isOpening_ = false; }, Qt::QueuedConnection);
}

void KVFrameClock::tick()
{
    isOpening_ = false;
    emit ticked(now());
    // Motions leave as they end; with none left the clock stops.
    if (!isSignalConnected(QMetaMethod::fromSignal(&KVFrameClock::ticked))) {
        isTicking_ = false;
        timer.stop();
    }
}
