#include "engine/util/DateHelpers.h"
#include "LocalTime.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// The daylight-saving cases need a zone that changes on the last Sundays of
// March and October; ctest runs every test with TZ=Europe/Berlin.
void requireBerlinTime()
{
    ASSERT_EQ(local(2024, 3, 30, 12).offsetFromUtc(), 3600) << "run with TZ=Europe/Berlin (ctest sets it)";
    ASSERT_EQ(local(2024, 3, 31, 12).offsetFromUtc(), 7200) << "run with TZ=Europe/Berlin (ctest sets it)";
}

} // namespace

TEST(DateHelpersTest, RelativeAgeAtEachBoundary)
{
    const QDateTime now = local(2024, 6, 15, 12);
    struct Case {
        int days;
        const char* text;
    };
    const Case cases[] = {
        {0, "today"},        {1, "yesterday"},    {2, "2 days ago"},    {29, "29 days ago"},
        {30, "1 month ago"}, {59, "1 month ago"}, {60, "2 months ago"}, {364, "12 months ago"},
        {365, "1 year ago"}, {729, "1 year ago"}, {730, "2 years ago"}, {3'650, "10 years ago"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateHelpers::relativeAgeDescription(now.addDays(-c.days), now), c.text) << c.days;
    // Later the same day is still today; a later day is no age but that day.
    EXPECT_EQ(DateHelpers::relativeAgeDescription(now.addSecs(3600), now), "today");
    for (const QDateTime& ahead : {local(2024, 6, 16, 0, 1), now.addDays(3), now.addYears(2)}) {
        EXPECT_EQ(DateHelpers::relativeAgeDescription(ahead, now), DateHelpers::abbreviatedDate(ahead));
        EXPECT_NE(DateHelpers::relativeAgeDescription(ahead, now), "today");
    }
}

TEST(DateHelpersTest, DaysBetweenCountsLocalCalendarDays)
{
    EXPECT_EQ(DateHelpers::daysBetween(local(2024, 6, 14, 23, 59), local(2024, 6, 15, 0, 1)), 1);
    EXPECT_EQ(DateHelpers::daysBetween(local(2024, 6, 15, 0, 1), local(2024, 6, 15, 23, 59)), 0);
    // Swapped: never negative.
    EXPECT_EQ(DateHelpers::daysBetween(local(2024, 6, 15, 12), local(2024, 6, 1, 12)), 0);
    EXPECT_EQ(DateHelpers::daysBetween(QDateTime(), local(2024, 6, 1, 12)), 0);
}

TEST(DateHelpersTest, DaysBetweenUsesLocalDayBoundaries)
{
    ASSERT_NO_FATAL_FAILURE(requireBerlinTime());
    // 22:30 UTC is already the next day in Berlin: both lie on 15 June there.
    const QDateTime lateUtc(QDate(2024, 6, 14), QTime(22, 30), Qt::UTC);
    const QDateTime morningUtc(QDate(2024, 6, 15), QTime(10, 0), Qt::UTC);
    EXPECT_EQ(DateHelpers::daysBetween(lateUtc, morningUtc), 0);
    EXPECT_EQ(DateHelpers::relativeAgeDescription(lateUtc, morningUtc), "today");

    // The 25-hour day of the autumn change: 24 hours apart, one calendar day.
    const QDateTime start = local(2024, 10, 27, 0, 30);
    const QDateTime end = start.addSecs(24 * 3600);
    EXPECT_EQ(end, local(2024, 10, 27, 23, 30));
    EXPECT_EQ(DateHelpers::daysBetween(start, end), 0);
}

TEST(DateHelpersTest, OlderThanCutoffIsExclusive)
{
    const QDateTime now = local(2024, 6, 15, 12);
    const QDateTime cutoff = local(2024, 6, 8, 12);
    EXPECT_FALSE(DateHelpers::isOlderThan(7, cutoff, now));
    EXPECT_TRUE(DateHelpers::isOlderThan(7, cutoff.addSecs(-1), now));
    EXPECT_FALSE(DateHelpers::isOlderThan(7, cutoff.addSecs(1), now));
    // A date given in UTC compares by its instant.
    EXPECT_TRUE(DateHelpers::isOlderThan(7, cutoff.toUTC().addSecs(-1), now.toUTC()));
}

TEST(DateHelpersTest, OlderThanKeepsTimeOfDayAcrossDaylightSaving)
{
    ASSERT_NO_FATAL_FAILURE(requireBerlinTime());
    // Spring: one calendar day back from noon on 31 March is 23 hours.
    const QDateTime springNow = local(2024, 3, 31, 12);
    const QDateTime springCutoff = local(2024, 3, 30, 12);
    EXPECT_EQ(springCutoff.secsTo(springNow), 23 * 3600);
    EXPECT_FALSE(DateHelpers::isOlderThan(1, springCutoff, springNow));
    EXPECT_TRUE(DateHelpers::isOlderThan(1, springCutoff.addSecs(-1), springNow));

    // Autumn: one calendar day back is 25 hours, so 24.5 hours ago is not older.
    const QDateTime autumnNow = local(2024, 10, 27, 12);
    EXPECT_FALSE(DateHelpers::isOlderThan(1, autumnNow.addSecs(-(24 * 3600 + 1800)), autumnNow));
    EXPECT_TRUE(DateHelpers::isOlderThan(1, autumnNow.addSecs(-(25 * 3600 + 1)), autumnNow));
}

TEST(DateHelpersTest, OlderThanIsFalseWithoutAUsableDate)
{
    const QDateTime now = local(2024, 6, 15, 12);
    EXPECT_FALSE(DateHelpers::isOlderThan(7, QDateTime(), now));
    EXPECT_FALSE(DateHelpers::isOlderThan(7, now.addYears(-5), QDateTime()));
}

TEST(DateHelpersTest, AThresholdTooLargeToRepresentMakesNothingOld)
{
    const QDateTime now = local(2024, 6, 15, 12);
    const QDateTime today = now.addSecs(-3600);
    // A hand-edited threshold of the largest int: nothing is that old, a
    // file downloaded today least of all.
    EXPECT_FALSE(DateHelpers::isOlderThan(std::numeric_limits<int>::max(), today, now));
    EXPECT_FALSE(DateHelpers::isOlderThan(std::numeric_limits<int>::max(), now.addYears(-100), now));
    // Some 550,000 years back can still be represented, and judged.
    EXPECT_FALSE(DateHelpers::isOlderThan(200'000'000, today, now));
    EXPECT_TRUE(DateHelpers::isOlderThan(200'000'000, now.addDays(-200'000'001), now));
    EXPECT_FALSE(DateHelpers::isOlderThan(200'000'000, now.addDays(-199'999'999), now));
}
