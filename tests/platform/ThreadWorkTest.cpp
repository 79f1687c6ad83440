#include "platform/ThreadWork.h"

#include "Gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The processor time the calling thread has used.
std::chrono::nanoseconds usedHere()
{
    timespec used{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

// Keeps the calling thread computing until it has used `work`.
void compute(std::chrono::nanoseconds work)
{
    const auto until = usedHere() + work;
    volatile unsigned spin = 0;
    while (usedHere() < until)
        spin = spin + 1;
}

} // namespace

// Looked at from another thread, a thread's work shows as the time it
// computed; while it waits, its time stands still.
TEST(ThreadWork, AThreadThatComputesUsesTimeOneThatWaitsUsesNone)
{
    std::optional<ThreadWork> work;
    std::atomic<bool> computed = false;
    Gate made;
    Gate go;
    Gate end;
    std::thread worker([&] {
        work.emplace();
        made.open();
        go.wait();
        compute(20ms);
        computed = true;
        end.wait();
    });
    made.wait();
    const ThreadWork::Mark start = work->mark();
    go.open();
    while (!computed)
        std::this_thread::yield();
    const ThreadWork::Mark afterWork = work->mark();
    // The worker waits at the gate while this thread computes.
    compute(20ms);
    const ThreadWork::Mark afterWait = work->mark();
    end.open();
    worker.join();

    ASSERT_TRUE(start && afterWork && afterWait);
    EXPECT_GE(*afterWork - *start, 20ms);
    EXPECT_LT(*afterWait - *afterWork, 1ms);
}
