/*
 * Checks the numbering, replacing, stopping and destruction of runs, each of which works on its
 * own thread. A run has two ends that the tests keep apart: the owner calls finish once the
 * outcome is applied, which settles isRunning, and the worker returns, which settles
 * unfinishedRuns. Workers notice a stop only through their token, so the tests use loops that
 * watch it and gates that ignore it. Flags shared with workers are atomic.
 */
#include "platform/MainThread.h"
#include "platform/RunSequence.h"
#include "EventLoop.h"
#include "Gate.h"

#include <QObject>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

TEST(RunSequence, NumbersRunsAndTracksTheCurrentOne)
{
    QObject owner;
    std::vector<quint64> applied;
    // Declared last, so that its workers end before what they post to goes.
    RunSequence runs;
    // Number 0 means that no run has started yet; the first run gets 1.
    EXPECT_EQ(runs.current(), 0u);
    EXPECT_EQ(runs.next(), 1u);
    EXPECT_FALSE(runs.isRunning());

    // Builds work that only posts its run number to the owner. The number is copied into both
    // lambdas, because the inner one runs later in the event loop, when the worker may be gone.
    const auto post = [&](quint64 run) {
        return [&, run](std::stop_token) { MainThread::post(&owner, [&, run] { applied.push_back(run); }); };
    };
    const quint64 first = runs.start(post(1));
    EXPECT_EQ(first, 1u);
    EXPECT_TRUE(runs.isCurrent(1));
    EXPECT_TRUE(runs.isRunning());
    ASSERT_TRUE(EventLoop::spinUntil([&] { return applied.size() == 1; }));
    // Still running until the owner says its outcome is applied.
    EXPECT_TRUE(runs.isRunning());
    runs.finish(first);
    EXPECT_FALSE(runs.isRunning());

    const quint64 second = runs.start(post(2));
    EXPECT_EQ(second, 2u);
    EXPECT_FALSE(runs.isCurrent(first));
    // Finishing a replaced run leaves the current one running.
    runs.finish(first);
    EXPECT_TRUE(runs.isRunning());
    runs.finish(second);
    EXPECT_FALSE(runs.isRunning());
}

TEST(RunSequence, ReplacingARunAsksItToStopAndNeverWaitsForIt)
{
    Gate gate;
    std::atomic<bool> firstSawStop = false;
    std::atomic<bool> firstEnded = false;
    std::atomic<bool> started = false;
    RunSequence runs;
    runs.start([&](std::stop_token stop) {
        started = true;
        gate.wait(); // ignores the stop: a wait here would never end
        firstSawStop = stop.stop_requested();
        firstEnded = true;
    });
    // Waits until the first worker is inside its work, so that the replacement below meets a run
    // that is really under way.
    while (!started)
        std::this_thread::yield();

    // Returns while the first run is still held at its gate.
    const quint64 second = runs.start([](std::stop_token) {});
    EXPECT_FALSE(firstEnded);
    // The second run's outcome is applied; the first one's worker is kept.
    runs.finish(second);
    // finish speaks of outcomes, unfinishedRuns of workers: the first worker is still held at its
    // gate and keeps the count at 1.
    EXPECT_EQ(runs.unfinishedRuns(), 1);

    gate.open();
    ASSERT_TRUE(EventLoop::spinUntil([&] { return runs.unfinishedRuns() == 0; }));
    EXPECT_TRUE(firstSawStop);
}

TEST(RunSequence, StopMovesTheNumberOnAndRequestStopKeepsIt)
{
    std::atomic<bool> sawStop = false;
    RunSequence runs;
    const quint64 run = runs.start([&](std::stop_token stop) {
        while (!stop.stop_requested())
            std::this_thread::yield();
        sawStop = true;
    });
    // Only asks the worker to stop. The run stays current and counts as running, since nobody has
    // called finish.
    runs.requestStop();
    EXPECT_TRUE(runs.isCurrent(run));
    EXPECT_TRUE(runs.isRunning());
    ASSERT_TRUE(EventLoop::spinUntil([&] { return sawStop.load(); }));

    const quint64 next = runs.start([](std::stop_token stop) {
        while (!stop.stop_requested())
            std::this_thread::yield();
    });
    runs.stop();
    EXPECT_FALSE(runs.isCurrent(next));
    // stop uses up a number without starting a run: next is 2 and current becomes 3, so anything
    // that run 2 still sends is seen as outdated.
    EXPECT_EQ(runs.current(), next + 1);
    EXPECT_FALSE(runs.isRunning());
    ASSERT_TRUE(EventLoop::spinUntil([&] { return runs.unfinishedRuns() == 0; }));
}

TEST(RunSequence, AnExceptionEndsOnlyItsWorker)
{
    std::atomic<bool> thrown = false;
    RunSequence runs;
    runs.start([&](std::stop_token) {
        thrown = true;
        throw std::runtime_error("service failed");
    });
    // Waiting for thrown as well shows that the work really ran and did not merely fail to start.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return thrown && runs.unfinishedRuns() == 0; }));
    // The program is still here, and the sequence goes on.
    EXPECT_EQ(runs.start([](std::stop_token) {}), 2u);
}

TEST(RunSequence, DestroyingStopsEveryRunAndWaitsForIt)
{
    std::atomic<int> stopped = 0;
    {
        // The block ends the sequence before the check. The first two runs are asked to stop when
        // the next one replaces them, the third only by the destructor.
        RunSequence runs;
        for (int i = 0; i < 3; ++i) {
            runs.start([&](std::stop_token stop) {
                while (!stop.stop_requested())
                    std::this_thread::yield();
                ++stopped;
            });
        }
    }
    // No waiting is needed here: the destructor has returned, so all three workers must have
    // counted themselves.
    EXPECT_EQ(stopped, 3);
}

TEST(RunSequence, WorkThatMustEndRunsToItsEndBeforeTheOwnerGoes)
{
    Gate gate;
    // Starts as true, so that the false expected below can only come from the worker.
    std::atomic<bool> sawStop = true;
    std::atomic<bool> ended = false;
    std::atomic<bool> started = false;
    std::thread opener;
    {
        RunSequence runs(RunSequence::Ending::letRunsFinish);
        runs.start([&](std::stop_token stop) {
            started = true;
            gate.wait();
            sawStop = stop.stop_requested();
            ended = true;
        });
        while (!started)
            std::this_thread::yield();
        // The gate is opened from another thread because this one goes on to the destructor, which
        // waits there for the worker.
        opener = std::thread([&] { gate.open(); });
    }
    EXPECT_TRUE(ended);
    // Under letRunsFinish the destructor waits without asking for a stop, unlike replacing a run,
    // which asks in either mode.
    EXPECT_FALSE(sawStop);
    opener.join();
}
