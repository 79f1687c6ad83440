#pragma once

#include <QEventLoop>
#include <QTimer>

// Runs the event loop until `done` holds or a generous limit passes; returns
// whether `done` holds. For waiting on work posted from worker threads.
template <typename Predicate>
bool spinUntil(Predicate done, int limitMilliseconds = 10'000)
{
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(limitMilliseconds);
    while (!done() && limit.isActive())
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return done();
}
