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
