/*
 * Checks the figures worked out from a cleanup run. CleaningProgress answers from its plan and the
 * results so far, and CleanupSummary from a list of results. Feeding one list to both shows that
 * they agree on the bytes freed.
 */
#include "engine/models/CleaningProgress.h"
#include "engine/models/CleanupSummary.h"
#include "TestItems.h"

#include <gtest/gtest.h>

namespace {

// Pairs any status with any byte count, which lets a test build a failure that carries bytes.
ItemCleanupResult resultFor(const CleanItem& item, CleanupItemStatus status, qint64 bytes)
{
    return ItemCleanupResult{item, std::move(status), bytes};
}

} // namespace

TEST(CleaningProgressTest, FreshRunHasNoResults)
{
    const CleaningProgress progress{{TestItem{}.make(), TestItem{}.make(), TestItem{}.make()}, {}};
    EXPECT_EQ(progress.completedCount(), 0);
    EXPECT_EQ(progress.totalCount(), 3);
    EXPECT_EQ(progress.bytesFreed(), 0);
    // A planned item without a result gives no value, not a default result.
    EXPECT_FALSE(progress.result(progress.plan[0].id()).has_value());
}

TEST(CleaningProgressTest, OnlySuccessCountsTowardBytesFreed)
{
    const CleanItem a = TestItem{.logicalSize = 4096}.make();
    const CleanItem b = TestItem{}.make();
    const CleanItem c = TestItem{}.make();
    const CleanItem d = TestItem{.logicalSize = 100}.make();
    const QList<ItemCleanupResult> results{
        resultFor(a, CleanupItemStatus::success(), 4096),
        resultFor(b, CleanupItemStatus::skipped(QStringLiteral("Protected location")), 0),
        // A failure that carries bytes still frees nothing.
        resultFor(c, CleanupItemStatus::failure(QStringLiteral("Permission denied")), 777),
        resultFor(d, CleanupItemStatus::success(), 100),
    };

    const CleaningProgress progress{{a, b, c, d}, results};
    // Skipped and failed items count as completed too; completion is about having a result, not
    // about success.
    EXPECT_EQ(progress.completedCount(), 4);
    // 4096 + 100 = 4196; the 777 bytes on the failure are left out.
    EXPECT_EQ(progress.bytesFreed(), 4196);
    ASSERT_TRUE(progress.result(c.id()).has_value());
    EXPECT_EQ(progress.result(c.id())->status.message(), "Permission denied");

    // The two numbers passed lie 4296 apart, not 4196, so a total taken from their difference
    // instead of the results would fail.
    const CleanupSummary summary{results, 1'000, 5'296};
    EXPECT_EQ(summary.totalBytesFreed(), 4196);
    EXPECT_EQ(summary.successfulCount(), 2);
    EXPECT_EQ(summary.failureCount(), 1);
    EXPECT_EQ(summary.skippedCount(), 1);
}

TEST(CleaningProgressTest, PlanQueriesFollowCategoryOrder)
{
    const CleanItem cacheA = TestItem{.category = CleanCategory::safeCache}.make();
    const CleanItem installer = TestItem{.category = CleanCategory::oldInstallers}.make();
    const CleanItem cacheB = TestItem{.category = CleanCategory::safeCache}.make();
    const CleaningProgress progress{{cacheA, installer, cacheB}, {}};
    // The plan starts with a cache and holds two of them, yet the installers come first and the
    // caches are listed once.
    EXPECT_EQ(progress.activeCategories(),
              (QList<CleanCategory>{CleanCategory::oldInstallers, CleanCategory::safeCache}));
    // Within one category the items keep the order of the plan.
    EXPECT_EQ(progress.plannedItems(CleanCategory::safeCache), (QList<CleanItem>{cacheA, cacheB}));
}

TEST(CleaningProgressTest, ResultEquality)
{
    CleanItem item = TestItem{.logicalSize = 10}.make();
    const ItemCleanupResult result = resultFor(item, CleanupItemStatus::success(), 10);

    EXPECT_NE(result, resultFor(item, CleanupItemStatus::success(), 11));
    EXPECT_NE(result, resultFor(item, CleanupItemStatus::skipped({}), 10));
    // The same text under a different kind of status is a different result, and so is the same
    // kind with a different text.
    EXPECT_NE(resultFor(item, CleanupItemStatus::skipped(QStringLiteral("x")), 0),
              resultFor(item, CleanupItemStatus::failure(QStringLiteral("x")), 0));
    EXPECT_NE(resultFor(item, CleanupItemStatus::failure(QStringLiteral("x")), 0),
              resultFor(item, CleanupItemStatus::failure(QStringLiteral("y")), 0));

    // Selection is not part of a CleanItem's equality, so the toggled item still gives an equal
    // result.
    item.setSelected(!item.isSelected());
    EXPECT_EQ(result, resultFor(item, CleanupItemStatus::success(), 10));
}
