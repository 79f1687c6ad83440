#include "platform/ThreadPriority.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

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
        std::thread([&] { started = niceOfThisThread(); }).join();
    }).join();
    EXPECT_EQ(worker, std::max(before, 10));
    EXPECT_EQ(started, worker);
    EXPECT_EQ(niceOfThisThread(), before);
}

TEST(ThreadPriority, UtilityLeavesDiskRequestsOfTheIdleClassThere)
{
    constexpr int whoThread = 1;
    constexpr int idleClass = 3 << 13;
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
