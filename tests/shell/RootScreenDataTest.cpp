/*
 * Checks the functions that turn scan dates, measuring phases, scan results and snapshots into the
 * texts and figures of the root screen. They are called directly on plain values, with no window
 * or service behind them. The ones that word a date also take the current time as an argument, so
 * a fixed instant is passed in and "today" or "yesterday" never depends on the machine's clock.
 * Expected sizes mostly go through ByteFormatter, so these tests pin which number is shown and
 * where, not how bytes are written out.
 */
#include "engine/util/ByteFormatter.h"
#include "shell/RootScreenData.h"

#include <QUuid>
#include <gtest/gtest.h>

namespace {

// Mid-afternoon UTC, so that stepping back an hour stays within the same UTC day.
const QDateTime now(QDate(2026, 3, 10), QTime(15, 0), Qt::UTC);

// The items differ only in id, category, sizes and selection; path and name are the same for all,
// so the figures can't be told apart by them.
CleanItem item(CleanCategory category, qint64 logical, std::optional<qint64> allocated, bool selected = true)
{
    return CleanItem(QUuid::createUuid(), FilePath("/home/u/x"), QStringLiteral("x"), logical, allocated, std::nullopt,
                     category, QStringLiteral("reason"), CleanupStrategy::moveToTrash, selected);
}

TEST(RootScreenData, LastScanLine)
{
    // 14:00 on the same UTC day, which has to read as "today".
    const QDateTime today = now.addSecs(-3600);
    const QDateTime twoDaysAgo = now.addDays(-2);
    struct Case {
        std::optional<QDateTime> scanDate;
        std::optional<qint64> cleanable;
        std::optional<QDateTime> cleanDate;
        std::optional<qint64> reclaimed;
        QString expected;
    };
    // A missing scan date reads "Never". A cleanable size of 0 still gives "0 B found", while a
    // missing one drops the "found" part. The cleaning part needs both its date and its freed
    // size: the last two rows each lack one of them and end after "found".
    const QList<Case> cases = {
        {{}, {}, {}, {}, QStringLiteral("Last scan: Never")},
        {today, 0, {}, {}, QStringLiteral("Last scan: today · 0 B found")},
        {today, {}, {}, {}, QStringLiteral("Last scan: today")},
        {{},
         {},
         twoDaysAgo,
         1'500'000,
         QStringLiteral("Last scan: Never   Last cleaned: 2 days ago · freed ") + ByteFormatter::format(1'500'000)},
        {today, 2'000'000'000, twoDaysAgo, 1'500'000,
         QStringLiteral("Last scan: today · ") + ByteFormatter::format(2'000'000'000)
             + QStringLiteral(" found   Last cleaned: 2 days ago · freed ") + ByteFormatter::format(1'500'000)},
        {today,
         5,
         twoDaysAgo,
         {},
         QStringLiteral("Last scan: today · ") + ByteFormatter::format(5) + QStringLiteral(" found")},
        {today, 5, {}, 9, QStringLiteral("Last scan: today · ") + ByteFormatter::format(5) + QStringLiteral(" found")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RootScreenData::lastScanLine(c.scanDate, c.cleanable, c.cleanDate, c.reclaimed, now), c.expected);
}

TEST(RootScreenData, BreakdownNote)
{
    using Phase = StorageBreakdownStore::Phase;
    struct Case {
        Phase phase;
        bool atLaunch;
        std::optional<QDateTime> measuredAt;
        // Empty means no note at all, which is not the same as an empty text.
        std::optional<QString> expected;
    };
    // The launch flag matters only while idle: at launch there is no note, later comes the hint to
    // press Refresh. When ready, the note comes from the measuring date alone, with either flag,
    // and is absent without one. While measuring, the category is named whether or not an earlier
    // date exists.
    const QList<Case> cases = {
        {StorageBreakdownStore::Idle{}, true, {}, std::nullopt},
        {StorageBreakdownStore::Idle{},
         false,
         {},
         QStringLiteral("Open Storage and press Refresh to measure categories")},
        {StorageBreakdownStore::Ready{}, true, {}, std::nullopt},
        {StorageBreakdownStore::Ready{}, false, now.addDays(-1), QStringLiteral("Measured yesterday")},
        {StorageBreakdownStore::Ready{}, true, now.addDays(-1), QStringLiteral("Measured yesterday")},
        {StorageBreakdownStore::Measuring{StorageCategory::media}, true, now, QStringLiteral("Measuring Media…")},
        {StorageBreakdownStore::Measuring{StorageCategory::caches}, true, now,
         QStringLiteral("Measuring Caches & logs…")},
        {StorageBreakdownStore::Measuring{StorageCategory::applications},
         false,
         {},
         QStringLiteral("Measuring Applications…")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RootScreenData::breakdownNote(c.phase, c.atLaunch, c.measuredAt, now), c.expected);
}

TEST(RootScreenData, ReclaimableSortsCategoriesByTotalKeepingTheirOrderOnTies)
{
    ScanResult result;
    // The allocated size wins over the logical one, so heavyFiles counts 1000 and not 900, though
    // it isn't selected. The total is 300 + 1000 + 300 + 0 = 1600. The item of 0 bytes is still
    // one of the four counted, but its category gets no row.
    result.items = {
        item(CleanCategory::oldDownloads, 300, std::nullopt),
        item(CleanCategory::heavyFiles, 900, 1000, false),
        item(CleanCategory::safeCache, 100, 300),
        item(CleanCategory::oldInstallers, 0, std::nullopt),
    };

    const OverviewData::Reclaimable figures = RootScreenData::reclaimable(result);

    EXPECT_EQ(figures.totalBytes, 1600);
    EXPECT_EQ(figures.itemCount, 4);
    // Old Downloads and Caches tie at 300 and stay in the order in which they stand above; a sort
    // that isn't stable could swap them.
    const QList<KVMetricBlock::Detail> expected = {
        {QStringLiteral("Heavy Files"), ByteFormatter::format(1000), std::nullopt},
        {QStringLiteral("Old Downloads"), ByteFormatter::format(300), std::nullopt},
        {QStringLiteral("Caches"), ByteFormatter::format(300), std::nullopt},
    };
    EXPECT_EQ(figures.categories, expected);
}

TEST(RootScreenData, ReclaimableCountsTheLogicalSizeWhenTheAllocatedOneIsMissingOrZero)
{
    ScanResult result;
    // Both fall back to the logical size, 40 + 2 = 42: an allocated size of 0 is treated like a
    // missing one. Sharing a category, they make a single row.
    result.items = {item(CleanCategory::oldInstallers, 40, 0), item(CleanCategory::oldInstallers, 2, std::nullopt)};

    const OverviewData::Reclaimable figures = RootScreenData::reclaimable(result);

    EXPECT_EQ(figures.totalBytes, 42);
    ASSERT_EQ(figures.categories.size(), 1);
    EXPECT_EQ(figures.categories.first().label, QStringLiteral("Installers"));
    EXPECT_EQ(figures.categories.first().value, ByteFormatter::format(42));
}

TEST(RootScreenData, ReclaimableOfAnEmptyResultIsZero)
{
    const OverviewData::Reclaimable figures = RootScreenData::reclaimable(ScanResult());
    EXPECT_EQ(figures.totalBytes, 0);
    EXPECT_EQ(figures.itemCount, 0);
    // No items means no rows, rather than a row of zero for each category.
    EXPECT_TRUE(figures.categories.isEmpty());
}

TEST(RootScreenData, ReclaimableSaturatesHugeSums)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    ScanResult result;
    // Adding the two plainly would overflow a signed 64-bit integer, which is undefined behaviour
    // in C++; the sum has to stop at the largest value instead.
    result.items = {item(CleanCategory::heavyFiles, max, std::nullopt),
                    item(CleanCategory::heavyFiles, max, std::nullopt)};
    EXPECT_EQ(RootScreenData::reclaimable(result).totalBytes, max);
}

TEST(RootScreenData, FreeSpaceHistoryKeepsTheStoredOrder)
{
    // The values go down and then up, so sorting them by size in either direction would fail here.
    const QList<StorageSnapshot> snapshots = {{now.addDays(-2), 30}, {now.addDays(-1), 10}, {now, 20}};
    EXPECT_EQ(RootScreenData::freeSpaceHistory(snapshots), (QList<double>{30, 10, 20}));
    EXPECT_TRUE(RootScreenData::freeSpaceHistory({}).isEmpty());
}

TEST(RootScreenData, TheCompositionMarksTheCategoryBeingMeasured)
{
    const DiskSpaceInfo disk{100, 1000, std::nullopt};
    // Downloads has a size but isn't among the completed categories, so a size alone doesn't mean
    // that its measurement is done.
    const std::map<StorageCategory, qint64> sizes = {{StorageCategory::applications, 200},
                                                     {StorageCategory::downloads, 50}};
    const std::set<StorageCategory> completed = {StorageCategory::applications};

    const StorageComposition measuring = RootScreenData::storageComposition(
        disk, StorageBreakdownStore::Measuring{StorageCategory::downloads}, sizes, completed);
    const StorageComposition ready =
        RootScreenData::storageComposition(disk, StorageBreakdownStore::Ready{}, sizes, completed);

    EXPECT_EQ(measuring, StorageComposition(disk, sizes, completed, StorageCategory(StorageCategory::downloads)));
    EXPECT_EQ(ready, StorageComposition(disk, sizes, completed, std::nullopt));
    // Shows that comparing compositions takes the measured category into account; if it were
    // ignored, the two checks above could pass without it.
    EXPECT_NE(measuring, ready);
}

} // namespace
