#include "platform/InterruptibleSleep.h"

#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;

TEST(InterruptibleSleep, EndsAtOnceOnAStopRequest)
{
    std::stop_source already;
    already.request_stop();
    EXPECT_FALSE(InterruptibleSleep::sleepFor(1h, already.get_token()));

    // A stop requested while the wait runs wakes it; an hour-long wait would
    // otherwise hold the test up.
    std::stop_source later;
    bool completed = true;
    std::thread sleeper([&] { completed = InterruptibleSleep::sleepFor(1h, later.get_token()); });
    later.request_stop();
    sleeper.join();
    EXPECT_FALSE(completed);

    EXPECT_TRUE(InterruptibleSleep::sleepFor(0ms, std::stop_source().get_token()));
}
