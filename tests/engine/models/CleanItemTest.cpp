/*
 * Checks which fields make two CleanItems the same, where the name comes from when none is given,
 * and which size counts as recoverable.
 */
#include "engine/models/CleanItem.h"
#include "TestItems.h"

#include <gtest/gtest.h>

TEST(CleanItemTest, EqualityAndHashUseOnlyIdAndPath)
{
    const QUuid id = QUuid::createUuid();
    const CleanItem a = TestItem{.logicalSize = 10, .isSelected = true, .id = id}.make();
    // Shares the id and path with the first item, while fields such as size, category and strategy
    // differ; reading any of those in the comparison would break the equality.
    const CleanItem b =
        CleanItem(id, a.url(), QStringLiteral("Other"), 99, 4096, QDateTime::currentDateTimeUtc(),
                  CleanCategory::safeCache, QStringLiteral("other"), CleanupStrategy::safeDelete, false);
    EXPECT_EQ(a, b);
    // Equal items need equal hashes, or lookups in a QSet or QHash would miss them.
    EXPECT_EQ(qHash(a), qHash(b));

    // The same file found by another scan is another item.
    const CleanItem again = TestItem{.logicalSize = 10, .isSelected = true}.make();
    EXPECT_NE(a, again);
    // The same id for another path is another item too.
    EXPECT_NE(a, (TestItem{.id = id, .url = FilePath("/home/ann/Downloads/other.bin")}.make()));
}

TEST(CleanItemTest, NameDefaultsToLastPathComponent)
{
    const CleanItem unnamed(QUuid::createUuid(), FilePath("/tmp/setup.dmg"), std::nullopt, 1, std::nullopt,
                            std::nullopt, CleanCategory::oldInstallers, {}, CleanupStrategy::moveToTrash, true);
    EXPECT_EQ(unnamed.name(), "setup.dmg");

    const CleanItem named(QUuid::createUuid(), FilePath("/tmp/setup.dmg"), QStringLiteral("Setup"), 1, std::nullopt,
                          std::nullopt, CleanCategory::oldInstallers, {}, CleanupStrategy::moveToTrash, true);
    EXPECT_EQ(named.name(), "Setup");
}

TEST(CleanItemTest, RecoverableSizePrefersPositiveAllocatedSize)
{
    struct Case {
        std::optional<qint64> allocated;
        qint64 expected;
    };
    // The allocated size counts when it is above zero, so even 1 wins over the logical size of 10.
    // No value, 0 and -5 fall back to 10.
    for (const Case& c : {Case{4096, 4096}, Case{std::nullopt, 10}, Case{0, 10}, Case{-5, 10}, Case{1, 1}}) {
        const CleanItem item = TestItem{.logicalSize = 10, .allocatedSize = c.allocated}.make();
        // Prints -999 for a missing value, which no row uses as a size.
        EXPECT_EQ(item.recoverableSize(), c.expected) << c.allocated.value_or(-999);
    }
}
