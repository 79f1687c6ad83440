#include "design/KVFrameClock.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaMethod>
#include <QPointer>

namespace {

// The clocks live as long as the application.
QHash<int, QPointer<KVFrameClock>>& clocks()
{
    static QHash<int, QPointer<KVFrameClock>> all;
    return all;
}

// The time every clock takes while a test drives them.
std::function<qint64()>& drivenTime()
{
    static std::function<qint64()> source;
    return source;
}

} // namespace

KVFrameClock* KVFrameClock::every(int milliseconds)
{
    QPointer<KVFrameClock>& clock = clocks()[milliseconds];
    if (!clock)
        clock = new KVFrameClock(milliseconds, QCoreApplication::instance());
    return clock;
}

KVFrameClock::KVFrameClock(int milliseconds, QObject* parent) : QObject(parent)
{
    epoch.start();
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(milliseconds);
    connect(&timer, &QTimer::timeout, this, &KVFrameClock::tick);
}

qint64 KVFrameClock::now() const
{
    return drivenTime() ? drivenTime()() : epoch.elapsed();
}

void KVFrameClock::setTimeSource(std::function<qint64()> source)
{
    drivenTime() = std::move(source);
    for (const QPointer<KVFrameClock>& clock : std::as_const(clocks())) {
        if (!clock)
            continue;
        if (drivenTime())
            clock->timer.stop();
        else if (clock->isListenedTo())
            clock->timer.start();
    }
}

void KVFrameClock::tickAll()
{
    // A step may ask for a clock not made yet: the clocks of this moment tick.
    const QList<QPointer<KVFrameClock>> ticking = clocks().values();
    for (const QPointer<KVFrameClock>& clock : ticking) {
        if (clock && clock->isListenedTo())
            emit clock->ticked(clock->now());
    }
}

bool KVFrameClock::isListenedTo() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&KVFrameClock::ticked));
}

void KVFrameClock::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&KVFrameClock::ticked) && !timer.isActive() && !drivenTime())
        timer.start();
}

void KVFrameClock::tick()
{
    emit ticked(now());
    // Motions leave as they end; with none left the clock stops.
    if (!isListenedTo())
        timer.stop();
}
