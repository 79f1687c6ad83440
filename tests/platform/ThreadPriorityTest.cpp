/*
 * Checks how far threads are lowered in processor priority and disk class. The changes are made in
 * short-lived threads, because a lowered thread may not be allowed to rise again and the test's
 * own thread must stay as it was. Results are read after the join.
 */
#include "platform/ThreadPriority.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// On Linux the nice value belongs to a thread, so asking with the thread's own number leaves its
// siblings out.
int niceOfThisThread()
{
    errno = 0;
    return ::getpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)));
}

} // namespace

TEST(ThreadPriority, UtilityLowersOnlyTheCallingThreadAndWhatItStarts)
{
    const int before = niceOfThisThread();
    int worker = 0;
    int started = 0;
    std::thread([&] {
        ThreadPriority::setUtility();
        worker = niceOfThisThread();
        // A new thread inherits the nice value of the one that starts it.
        std::thread([&] { started = niceOfThisThread(); }).join();
    }).join();
    // From 0 the worker goes to 10; from 15 it stays at 15.
    EXPECT_EQ(worker, std::max(before, 10));
    EXPECT_EQ(started, worker);
    EXPECT_EQ(niceOfThisThread(), before);
}

TEST(ThreadPriority, UtilityLeavesDiskRequestsOfTheIdleClassThere)
{
    constexpr int whoThread = 1;
    constexpr int idleClass = 3 << 13;
    // Stays -1 if the idle class is refused, which skips the test.
    long after = -1;
    std::thread([&] {
        const auto thread = ::syscall(SYS_gettid);
        if (::syscall(SYS_ioprio_set, whoThread, thread, idleClass) != 0)
            return;
        ThreadPriority::setUtility();
        after = ::syscall(SYS_ioprio_get, whoThread, thread);
    }).join();
    if (after == -1)
        GTEST_SKIP() << "the idle disk class cannot be set here";
    EXPECT_EQ(after >> 13, 3);
}

// Each level lowers a thread to its nice value, never raises one already
// lower, and leaves the calling thread's siblings alone.
TEST(ThreadPriority, LevelsLowerToTheirNiceValueAndNeverRaise)
{
    struct Case {
        const char* name;
        void (*set)();
        int startNice;
        int expected;
    };
    const Case cases[] = {
        {"user-initiated from 0", ThreadPriority::setUserInitiated, 0, 5},
        {"user-initiated keeps 12", ThreadPriority::setUserInitiated, 12, 12},
        {"utility from 5", ThreadPriority::setUtility, 5, 10},
        {"utility keeps 15", ThreadPriority::setUtility, 15, 15},
    };
    const int before = niceOfThisThread();
    for (const Case& c : cases) {
        // Outside the nice range of -20 to 19, so a failed setup cannot pass for a result.
        int result = -100;
        std::thread([&] {
            const id_t self = id_t(::syscall(SYS_gettid));
            // Never starts below the test's own nice value, since going lower may need privileges.
            if (::setpriority(PRIO_PROCESS, self, std::max(c.startNice, before)) != 0)
                return;
            c.set();
            result = niceOfThisThread();
        }).join();
        EXPECT_EQ(result, std::max(c.expected, std::max(c.startNice, before))) << c.name;
    }
    EXPECT_EQ(niceOfThisThread(), before);
}
