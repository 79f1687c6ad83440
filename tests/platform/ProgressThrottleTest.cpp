#include "platform/ManualClock.h"
#include "platform/ProgressThrottle.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr qint64 millisecond = 1'000'000;

} // namespace

// Each step moves the clock on, then asks; the interval counts from the last
// report let through, not from the last question.
TEST(ProgressThrottle, LetsAReportThroughAtMostOncePerIntervalCountedFromTheLastOneLetThrough)
{
    struct Step {
        qint64 advanceMilliseconds;
        bool due;
    };
    const std::vector<Step> steps = {
        {0, true},                // the first question, at once
        {0, false},               // the clock has not moved
        {79, false},              // just inside the interval
        {1, true},                // at its end exactly
        {50, false}, {29, false}, // 79 after the last one let through, though 29 after the last question
        {500, true},              // long after: one report, not one per interval missed
        {0, false},
    };
    ManualClock clock;
    ProgressThrottle throttle(clock, 80 * millisecond);
    qint64 elapsed = 0;
    for (const Step& step : steps) {
        clock.advanceMilliseconds(step.advanceMilliseconds);
        elapsed += step.advanceMilliseconds;
        EXPECT_EQ(throttle.isDue(), step.due) << "at " << elapsed << " ms";
    }
}

TEST(ProgressThrottle, EachThrottleKeepsItsOwnIntervalAndTime)
{
    ManualClock clock;
    ProgressThrottle fast(clock, 80 * millisecond);
    ProgressThrottle slow(clock, 250 * millisecond);
    EXPECT_TRUE(fast.isDue());
    clock.advanceMilliseconds(100);
    // The slow one has not been asked yet: its first question is let through.
    EXPECT_TRUE(slow.isDue());
    EXPECT_TRUE(fast.isDue());
    clock.advanceMilliseconds(100);
    EXPECT_TRUE(fast.isDue());
    EXPECT_FALSE(slow.isDue());
    clock.advanceMilliseconds(150);
    EXPECT_TRUE(slow.isDue());
}
