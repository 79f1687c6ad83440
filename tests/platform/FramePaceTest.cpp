#include "platform/FramePace.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

TEST(FramePaceTest, AnUpdateWaitsForWhatIsLeftOfTheFrame)
{
    struct Case {
        std::optional<qint64> sinceLast;
        int delay;
    };
    const QList<Case> cases = {
        {std::nullopt, 0},                     // the first update
        {0, FramePace::frameMilliseconds},     // right after one
        {5, FramePace::frameMilliseconds - 5}, // within the frame
        {FramePace::frameMilliseconds - 1, 1}, // at its end
        {FramePace::frameMilliseconds, 0},     // a frame later
        {1000, 0},                             // long after
        {-3, 0},                               // a clock that went back
    };
    for (const Case& c : cases)
        EXPECT_EQ(FramePace::delayAfter(c.sinceLast), c.delay) << c.sinceLast.value_or(-100);
}

} // namespace
