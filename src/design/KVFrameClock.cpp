#include "design/KVFrameClock.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaMethod>
#include <QPointer>

KVFrameClock* KVFrameClock::every(int milliseconds)
{
    // The clocks live as long as the application.
    static QHash<int, QPointer<KVFrameClock>> clocks;
    QPointer<KVFrameClock>& clock = clocks[milliseconds];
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

void KVFrameClock::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&KVFrameClock::ticked) && !timer.isActive())
        timer.start();
}

void KVFrameClock::tick()
{
    emit ticked(now());
    // Motions leave as they end; with none left the clock stops.
    if (!isSignalConnected(QMetaMethod::fromSignal(&KVFrameClock::ticked)))
        timer.stop();
}
