#include "shell/QuitSignals.h"

#include "EventLoop.h"
#include "Eventually.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

using namespace std::chrono_literals;

namespace {

// What the watchdog did, from its own thread.
struct Ending {
    std::atomic<int> lastWords = 0;
    std::atomic<int> signal = 0;
    // lastWords ran before the end.
    std::atomic<bool> wordsFirst = false;

    QuitSignals::Options options(std::chrono::milliseconds answerTime,
                                 std::chrono::milliseconds longestAnswerTime = std::chrono::hours(1))
    {
        return {[this] { ++lastWords; }, answerTime,
                [this](int number) {
                    wordsFirst = lastWords > 0;
                    signal = number;
                },
                longestAnswerTime};
    }

    // Waits, as a main thread stuck in a long job would (no events handled),
    // until the watchdog ended the program or a generous limit passed.
    bool awaitEnd() const
    {
        const QDeadlineTimer limit(60'000);
        while (signal == 0 && !limit.hasExpired())
            std::this_thread::sleep_for(5ms);
        return signal != 0;
    }
};

} // namespace

// The main thread never gets to the signal: the watchdog says its last
// words and ends the program with that signal; the main thread's quit is
// still asked for should it come back.
TEST(QuitSignals, AStuckMainThreadDoesNotKeepTheProgramAlive)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        Ending ending;
        int quits = 0;
        {
            QuitSignals quitSignals(ending.options(100ms));
            ASSERT_TRUE(quitSignals.isInstalled());
            QObject::connect(&quitSignals, &QuitSignals::quitRequested, [&quits] { ++quits; });
            ::raise(signal);
            ASSERT_TRUE(ending.awaitEnd());
            EXPECT_EQ(ending.signal, signal);
            // At once, and again before the end.
            EXPECT_EQ(ending.lastWords, 2);
            EXPECT_TRUE(ending.wordsFirst);
            EXPECT_EQ(quits, 0);
            EXPECT_TRUE(EventLoop::spinUntil([&quits] { return quits == 1; }));
        }
    }
}

// A main thread that takes the signal up quits on its own, however long the
// quit then takes; a later signal it does not take up ends the program.
TEST(QuitSignals, AnAnsweringMainThreadQuitsOnItsOwn)
{
    Ending ending;
    int quits = 0;
    QuitSignals quitSignals(ending.options(100ms));
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, [&quits] { ++quits; });
    ::raise(SIGTERM);
    ASSERT_TRUE(EventLoop::spinUntil([&quits] { return quits == 1; }));
    // Well past the answer time, with the main thread busy quitting.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(ending.signal, 0);
    EXPECT_TRUE(eventually([&ending] { return ending.lastWords == 1; }));

    ::raise(SIGTERM);
    ASSERT_TRUE(ending.awaitEnd());
    EXPECT_EQ(ending.signal, SIGTERM);
    EXPECT_EQ(ending.lastWords, 3);
}

// A main thread that works on through several answer times (a long step on
// a busy machine) is not ended: it gets to the signal and quits on its own.
// One that only ever works is ended once the longest time has passed.
TEST(QuitSignals, AMainThreadThatWorksOnIsGivenTimeUpToTheLongest)
{
    // Each look finds the main thread a whole answer time further on.
    std::atomic<int> looks = 0;
    const auto alwaysWorking = [&looks] { return ThreadWork::Mark(std::chrono::seconds(++looks)); };
    {
        Ending ending;
        int quits = 0;
        QuitSignals::Options options = ending.options(50ms);
        options.mainThreadTime = alwaysWorking;
        QuitSignals quitSignals(options);
        QObject::connect(&quitSignals, &QuitSignals::quitRequested, [&quits] { ++quits; });
        ::raise(SIGTERM);
        // Three answer times pass with no event handled.
        ASSERT_TRUE(eventually([&looks] { return looks >= 6; }));
        EXPECT_EQ(ending.signal, 0) << "ended although it worked on";
        EXPECT_TRUE(EventLoop::spinUntil([&quits] { return quits == 1; }));
        EXPECT_EQ(ending.signal, 0);
    }
    {
        Ending ending;
        QuitSignals::Options options = ending.options(50ms, 300ms);
        options.mainThreadTime = alwaysWorking;
        QuitSignals quitSignals(options);
        ::raise(SIGTERM);
        ASSERT_TRUE(ending.awaitEnd());
        EXPECT_EQ(ending.signal, SIGTERM);
        EXPECT_EQ(ending.lastWords, 2);
    }
}

// The last words come at once, before the main thread answers or the
// answer time runs out: the end (SIGKILL after a grace time, the display
// gone) may come sooner.
TEST(QuitSignals, TheLastWordsComeAtOnce)
{
    Ending ending;
    int quits = 0;
    QuitSignals quitSignals(ending.options(std::chrono::hours(1)));
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, [&quits] { ++quits; });
    ::raise(SIGTERM);
    // The main thread handles no event meanwhile.
    EXPECT_TRUE(eventually([&ending] { return ending.lastWords == 1; }));
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(ending.signal, 0);
    // The main thread answers: the watchdog is free to stop.
    EXPECT_TRUE(EventLoop::spinUntil([&quits] { return quits == 1; }));
}
