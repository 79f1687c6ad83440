#pragma once

#include <QEventLoop>
#include <QTimer>

namespace EventLoop {

// Runs the event loop until `done` holds or a generous limit passes; the
// answer is `done()` at the end. A limit, not a timing: tests wait for a
// state, never for a duration.
template <typename Predicate>
bool spinUntil(Predicate done)
{
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(10'000);
    while (!done() && limit.isActive())
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
}

} // namespace EventLoop
