/*
 * Runs pairs of free and total bytes through FreeSpaceLevel::of and checks the kind, the sentence
 * and the colour of each result together. A total of zero or less is unavailable whatever the free
 * figure. Otherwise the free share decides: under 10% is almost full, 10% up to and including 30%
 * is running low, and more is plenty.
 */
#include "screens/common/FreeSpaceLevel.h"

#include "design/KVColor.h"

#include <gtest/gtest.h>

TEST(FreeSpaceLevel, LevelsAtAndAroundEachBound)
{
    using Kind = FreeSpaceLevel::Kind;
    struct Case {
        qint64 freeBytes;
        qint64 totalBytes;
        Kind kind;
        const char* verdict;
        QColor tint;
    };
    const QColor danger = KVColor::danger, warning = KVColor::warning, safe = KVColor::safe;
    // The bounds are tested one byte apart: 300,000 of 1,000,000 is still low and 300,001 is
    // plenty. In the 2,000,000,000,000 rows one byte short of a tenth must still count as under
    // it, so the share cannot be rounded to whole percents first. Negative free space with a valid
    // total is almost full, not unavailable.
    const Case cases[] = {
        {0, 0, Kind::unavailable, "Storage size unavailable.", danger},
        {500, -1, Kind::unavailable, "Storage size unavailable.", danger},
        {0, 1000, Kind::almostFull, "Your disk is almost full.", danger},
        {99'999, 1'000'000, Kind::almostFull, "Your disk is almost full.", danger},
        {100'000, 1'000'000, Kind::runningLow, "Running a bit low.", warning},
        {300'000, 1'000'000, Kind::runningLow, "Running a bit low.", warning},
        {300'001, 1'000'000, Kind::plenty, "Plenty of room.", safe},
        {1'000'000, 1'000'000, Kind::plenty, "Plenty of room.", safe},
        {199'999'999'999, 2'000'000'000'000, Kind::almostFull, "Your disk is almost full.", danger},
        {200'000'000'000, 2'000'000'000'000, Kind::runningLow, "Running a bit low.", warning},
        {-5, 1000, Kind::almostFull, "Your disk is almost full.", danger},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.freeBytes << " of " << test.totalBytes);
        const FreeSpaceLevel level = FreeSpaceLevel::of(test.freeBytes, test.totalBytes);
        EXPECT_EQ(level.kind, test.kind);
        EXPECT_EQ(level.verdict, QString::fromUtf8(test.verdict));
        EXPECT_EQ(level.tint(), test.tint);
    }
}
