#pragma once

#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace EventLoop {

// Runs the event loop until `done` holds or `limit` passes; the answer is
// `done()` at the end. A limit, not a timing: tests wait for a state, never
// for a duration, and the wait ends as soon as the state holds. The limit
// only bounds a wait for what never comes.
template <typename Predicate>
bool spinUntil(Predicate done, std::chrono::milliseconds limit)
{
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(limit);
    while (!done() && deadline.isActive())
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
}

// The same, with a limit generous for what a test does in its own process,
// even on a runner as busy as CI's.
template <typename Predicate>
bool spinUntil(Predicate done)
{
    return spinUntil(done, std::chrono::seconds(60));
}

} // namespace EventLoop
