#include "platform/ThreadStates.h"

#include "Eventually.h"

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <gtest/gtest.h>
#include <mutex>
#include <sched.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A child sharing this process's memory that sleeps until killed (a minute
// at the most); the thread that cloned it (with CLONE_VFORK) waits for it
// uninterruptibly meanwhile. It makes system calls only, on a stack of its own.
std::atomic<pid_t> sleepingChild{0};
alignas(16) char childStack[64 * 1024];

int sleepUntilKilled(void*)
{
    sleepingChild.store(pid_t(::syscall(SYS_getpid)));
    struct timespec minute {
        60, 0
    };
    ::syscall(SYS_nanosleep, &minute, nullptr);
    ::syscall(SYS_exit, 0);
    return 0;
}

} // namespace

TEST(ThreadStates, TheStateFollowsTheLastParenthesisOfTheName)
{
    struct Case {
        QByteArrayView text;
        bool uninterruptible;
    };
    const Case cases[] = {
        {"4242 (kuvro) D 1 4242 4242 0 -1", true},
        {"4242 (kuvro) S 1 4242 4242 0 -1", false},
        {"4242 (kuvro) R 1", false},
        {"4242 (kuvro) I 1", false},
        // A name may hold parentheses, spaces and a state of its own.
        {"4242 (a) D (b) S 1", false},
        {"4242 (x) S) D 1", true},
        {"4242 (my (worker)) D 1", true},
        // Cut short or not a stat line at all.
        {"4242 (kuvro)", false},
        {"4242 (kuvro) ", false},
        {"4242 kuvro D", false},
        {"", false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(ThreadStates::isUninterruptibleSleep(test.text), test.uninterruptible)
            << test.text.toByteArray().constData();
}

TEST(ThreadStates, SeesTheWorkerWhoseThreadWaitsUninterruptiblyAndNoOther)
{
    sleepingChild = 0;
    ThreadStates states(3);
    // Worker 2 never enrols: it never waits.
    EXPECT_FALSE(states.waitsInKernel(0));

    // Worker 1 sleeps interruptibly, as a worker waiting for folders does.
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::atomic<bool> oneEnrolled{false};
    std::thread one([&] {
        states.enrol(1);
        oneEnrolled = true;
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return done; });
    });
    // Worker 0 waits uninterruptibly, as a worker waiting for the disk does.
    std::thread zero([&] {
        states.enrol(0);
        const pid_t child =
            ::clone(sleepUntilKilled, childStack + sizeof childStack, CLONE_VM | CLONE_VFORK | SIGCHLD, nullptr);
        int status = 0;
        if (child > 0)
            ::waitpid(child, &status, 0);
    });

    EXPECT_TRUE(eventually([&] { return states.waitsInKernel(0); }));
    ASSERT_TRUE(eventually([&] { return oneEnrolled.load(); }));
    EXPECT_FALSE(states.waitsInKernel(1));
    EXPECT_FALSE(states.waitsInKernel(2));

    ASSERT_TRUE(eventually([] { return sleepingChild.load() > 0; }));
    ::kill(sleepingChild.load(), SIGKILL);
    zero.join();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    wake.notify_all();
    one.join();
    // A thread that ended waits no more.
    EXPECT_FALSE(states.waitsInKernel(0));
}
