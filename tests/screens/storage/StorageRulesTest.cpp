/*
 * Checks the rules behind the Storage screen as plain functions, without building a widget.
 * Fixture data or literal numbers go in, and captions, column counts, category order or the free
 * space change come out. Many inputs sit on a limit: zero and negative values, the widths on
 * either side of a step, singular and plural counts, and histories too short to compare.
 */
#include "screens/storage/StorageRules.h"

#include "StorageFixtures.h"

#include "design/KVColor.h"
#include "screens/overview/OverviewRules.h"

#include <gtest/gtest.h>

using namespace StorageFixtures;

TEST(StorageRulesTest, MeasuredStatusFollowsTheMeasurement)
{
    // A fixed noon keeps the day arithmetic independent of when the test runs: a minute earlier is
    // still today, a whole day earlier is yesterday.
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
    StorageData data;
    EXPECT_EQ(StorageRules::measuredStatus(data, now), QStringLiteral("Not measured yet"));
    data.measuredAt = now.addDays(-1);
    EXPECT_EQ(StorageRules::measuredStatus(data, now), QStringLiteral("Measured yesterday"));
    data.measuredAt = now.addSecs(-60);
    EXPECT_EQ(StorageRules::measuredStatus(data, now), QStringLiteral("Measured today"));
    // The time of the last measurement is still set, so this shows that a running measurement
    // takes precedence over it.
    data.isMeasuring = true;
    EXPECT_EQ(StorageRules::measuredStatus(data, now), QStringLiteral("Measuring folders\u2026"));
}

TEST(StorageRulesTest, ColumnRulesFollowTheContentWidth)
{
    // Pairs such as 339 and 340, or 639 and 640, pin the exact width at which a count changes.
    // Zero and negative widths still give one column, never none.
    const std::tuple<double, int, int, bool> cases[] = {
        // width, summary columns, legend columns, two lower columns
        {-5, 1, 1, false},  {0, 1, 1, false},   {339, 1, 1, false}, {340, 2, 1, false},
        {510, 3, 2, false}, {639, 3, 3, false}, {640, 3, 3, true},  {1072, 3, 4, true},
    };
    for (const auto& [width, summary, legend, two] : cases) {
        EXPECT_EQ(StorageRules::summaryColumns(width), summary) << width;
        EXPECT_EQ(OverviewRules::legendColumns(width), legend) << width;
        EXPECT_EQ(StorageRules::usesTwoColumns(width), two) << width;
    }
    // 48 is taken off the width, so 688 leaves 640; wide windows stop at 1072.
    EXPECT_EQ(OverviewRules::columnWidth(688), 640);
    EXPECT_EQ(OverviewRules::columnWidth(2000), 1072);
}

TEST(StorageRulesTest, CaptionsOfTheSummary)
{
    // disk() takes free space first and the total second: 250 GB free of 500 GB leaves 50% used.
    EXPECT_EQ(StorageRules::usedCaption(disk(250 * GB, 500 * GB)), QStringLiteral("50% of the disk"));
    // A total of zero must not lead to a division by zero.
    EXPECT_EQ(StorageRules::usedCaption(disk(0, 0)), QStringLiteral("0% of the disk"));
    // More free than total would make the used share negative, so it is held at 0%.
    EXPECT_EQ(StorageRules::usedCaption(disk(600 * GB, 500 * GB)), QStringLiteral("0% of the disk"));
    EXPECT_EQ(StorageRules::totalCaption(disk()), QStringLiteral("Capacity of Macintosh HD"));
    EXPECT_EQ(StorageRules::totalCaption(disk(1, 2, std::nullopt)), QStringLiteral("Capacity of the home disk"));
}

TEST(StorageRulesTest, NoticeAndCaptionCounts)
{
    EXPECT_EQ(StorageRules::skippedLine(1),
              QStringLiteral("1 folder was skipped, so the totals above may be slightly low."));
    EXPECT_EQ(StorageRules::skippedLine(2),
              QStringLiteral("2 folders were skipped, so the totals above may be slightly low."));
    // With nothing protected the count and the dot are dropped and the hint starts with a capital.
    EXPECT_EQ(StorageRules::protectedCaption(0), QStringLiteral("Click a category for its largest items"));
    EXPECT_EQ(StorageRules::protectedCaption(1),
              QStringLiteral("1 protected folder not included \u00b7 click a category for its largest items"));
    EXPECT_EQ(StorageRules::protectedCaption(2),
              QStringLiteral("2 protected folders not included \u00b7 click a category for its largest items"));
}

TEST(StorageRulesTest, CategoryBytesAndTheLargestThree)
{
    const StorageData two = data({{StorageCategory::media, 5 * GB}, {StorageCategory::documents, 9 * GB}});
    EXPECT_EQ(StorageRules::categoryBytes(two.composition, StorageCategory::media), 5 * GB);
    EXPECT_EQ(StorageRules::categoryBytes(two.composition, StorageCategory::caches), 0) << "no row yet";
    QStringList largest;
    for (const auto& row : StorageRules::largestCategories(two.composition))
        largest << row.id;
    // Order is by size, 9 GB before 5 GB, and fewer than three categories give a shorter list.
    EXPECT_EQ(largest, (QStringList{"documents", "media"}));

    largest.clear();
    for (const auto& row : StorageRules::largestCategories(data(allSizes()).composition))
        largest << row.id;
    // These are 95, 64 and 42 GB; downloads with 18 GB is the first one left out.
    EXPECT_EQ(largest, (QStringList{"media", "documents", "applications"}));
}

TEST(StorageRulesTest, FreeSpaceChange)
{
    // A change needs two readings, so an empty or single-entry history gives no value.
    EXPECT_FALSE(StorageRules::freeSpaceChange({}).has_value());
    EXPECT_FALSE(StorageRules::freeSpaceChange({5e9}).has_value());

    const auto same = StorageRules::freeSpaceChange({5e9, 5e9});
    ASSERT_TRUE(same.has_value());
    // No change counts as a gain: it has a plus sign and the safe tint.
    EXPECT_EQ(same->value, QStringLiteral("+0 B"));
    EXPECT_EQ(same->tint, KVColor::safe);
    EXPECT_EQ(same->readings, QStringLiteral("2"));

    const auto lower = StorageRules::freeSpaceChange({5e9, 7e9, 4.5e9});
    ASSERT_TRUE(lower.has_value());
    // Only the first and last readings count: 4.5 GB less 5 GB is a drop of 500 MB, and the 7 GB
    // between them has no effect. The sign is the true minus U+2212, not a hyphen.
    EXPECT_EQ(lower->value, QStringLiteral("\u2212500 MB"));
    EXPECT_EQ(lower->tint, KVColor::warning);
    EXPECT_EQ(lower->earliest, QStringLiteral("5 GB"));
    EXPECT_EQ(lower->latest, QStringLiteral("4.5 GB"));
    EXPECT_EQ(lower->readings, QStringLiteral("3"));

    const auto fraction = StorageRules::freeSpaceChange({1000.9, 1999.5});
    // 1999.5 less 1000.9 is 998.6, cut to 998. Cutting each reading first would give 999, so the
    // subtraction has to come before the cut.
    EXPECT_EQ(fraction->value, QStringLiteral("+998 bytes")) << "the change loses its fraction";
    EXPECT_EQ(fraction->earliest, QStringLiteral("1 KB"));
}
