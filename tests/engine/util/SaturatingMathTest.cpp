/*
 * Checks that 64-bit addition and the conversion from double stop at the ends of the qint64 range
 * instead of overflowing.
 */
#include "engine/util/SaturatingMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
constexpr qint64 maxValue = std::numeric_limits<qint64>::max();
constexpr qint64 minValue = std::numeric_limits<qint64>::min();
} // namespace

TEST(SaturatingMathTest, AddStopsAtTheEnds)
{
    EXPECT_EQ(SaturatingMath::add(2, 3), 5);
    EXPECT_EQ(SaturatingMath::add(-2, 3), 1);
    EXPECT_EQ(SaturatingMath::add(maxValue, 1), maxValue);
    EXPECT_EQ(SaturatingMath::add(maxValue, maxValue), maxValue);
    EXPECT_EQ(SaturatingMath::add(minValue, -1), minValue);
    // Opposite ends do not overflow: (2^63 - 1) - 2^63 is -1.
    EXPECT_EQ(SaturatingMath::add(maxValue, minValue), -1);
}

TEST(SaturatingMathTest, ToInt64GuardsEveryDouble)
{
    // 2^63 is exact as a double but one more than maxValue, so it must saturate. Doubles just
    // below it are 1,024 apart, so the largest that fits is 2^63 - 1024, or maxValue - 1023.
    const double two63 = std::ldexp(1.0, 63);
    struct Case {
        double value;
        qint64 expected;
    };
    const Case cases[] = {
        {1.9, 1},
        {-1.9, -1},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), maxValue},
        {-std::numeric_limits<double>::infinity(), minValue},
        {two63, maxValue},
        {1e19, maxValue},
        {-two63, minValue},
        {-1e19, minValue},
        // The largest double below 2^63 fits.
        {std::nextafter(two63, 0.0), maxValue - 1023},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaturatingMath::toInt64(c.value), c.expected) << c.value;
}
