/*
 * Checks how a ScanResult adds up, queries, selects and compares its items. Apart from the empty
 * case, a test writes down just the fields it depends on as TestItem templates, turns them into
 * CleanItems through make() and puts them in a result, whose items list it can read and change
 * directly. Sums are compared with figures worked out by hand; selection is changed on the items
 * or through the result's setters and then read back.
 */
#include "engine/models/ScanResult.h"
#include "TestItems.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Keeps the order of the templates, so result.items[i] comes from the i-th one. A template without
// an id gets its own random one, because TestItem's default is evaluated for each object; items
// share an id when a test gives them the same one.
QList<CleanItem> make(std::initializer_list<TestItem> templates)
{
    QList<CleanItem> items;
    for (const TestItem& item : templates)
        items.append(item.make());
    return items;
}

} // namespace

TEST(ScanResultTest, EmptyResult)
{
    const ScanResult result;
    EXPECT_EQ(result.totalBytes(), 0);
    EXPECT_EQ(result.selectedBytes(), 0);
    EXPECT_FALSE(result.hasItems());
    EXPECT_TRUE(result.activeCategories().isEmpty());
    // A category without items must not count as fully selected, as a plain "no item is
    // unselected" test would have it.
    for (const CleanCategory category : CleanCategory::allCases()) {
        EXPECT_FALSE(result.isCategoryFullySelected(category));
        EXPECT_FALSE(result.isCategoryPartiallySelected(category));
    }
}

TEST(ScanResultTest, CategorySelectionStates)
{
    struct Case {
        int selected;
        bool fully;
        bool partially;
    };
    for (const Case c : {Case{0, false, false}, Case{2, false, true}, Case{3, true, false}}) {
        // The selected cache item exposes a query that ignores the category: with no heavy file
        // selected, one of the four items is still selected, which would read as partial.
        ScanResult result{make({{.category = CleanCategory::heavyFiles, .logicalSize = 1},
                                {.category = CleanCategory::heavyFiles, .logicalSize = 2},
                                {.category = CleanCategory::heavyFiles, .logicalSize = 3},
                                {.category = CleanCategory::safeCache, .logicalSize = 4, .isSelected = true}})};
        for (int i = 0; i < c.selected; ++i)
            result.items[i].setSelected(true);
        EXPECT_EQ(result.isCategoryFullySelected(CleanCategory::heavyFiles), c.fully) << c.selected;
        EXPECT_EQ(result.isCategoryPartiallySelected(CleanCategory::heavyFiles), c.partially) << c.selected;
        // A category without items is neither, whatever the others hold.
        EXPECT_FALSE(result.isCategoryFullySelected(CleanCategory::oldDownloads));
        EXPECT_FALSE(result.isCategoryPartiallySelected(CleanCategory::oldDownloads));
    }
}

TEST(ScanResultTest, SumsAndQueriesFollowCategoryAndSelection)
{
    const ScanResult result{make({
        {.category = CleanCategory::heavyFiles, .logicalSize = 600, .isSelected = true},
        {.category = CleanCategory::oldInstallers, .logicalSize = 1000, .allocatedSize = 0},
        {.category = CleanCategory::heavyFiles, .logicalSize = 10, .allocatedSize = 4096},
        {.category = CleanCategory::oldInstallers, .logicalSize = 7, .isSelected = true},
    })};
    // The allocated size counts unless it is missing or 0: the 10-byte item adds 4096, the one
    // with allocated 0 adds its logical 1000, and the total is 5703.
    EXPECT_EQ(result.totalBytes(), 600 + 1000 + 4096 + 7);
    EXPECT_EQ(result.totalBytes(CleanCategory::heavyFiles), 600 + 4096);
    EXPECT_EQ(result.totalBytes(CleanCategory::safeCache), 0);
    EXPECT_EQ(result.selectedBytes(), 607);
    EXPECT_EQ(result.selectedBytes(CleanCategory::oldInstallers), 7);

    const QList<CleanItem> heavy = result.itemsIn(CleanCategory::heavyFiles);
    ASSERT_EQ(heavy.size(), 2);
    EXPECT_EQ(heavy[0], result.items[0]);
    EXPECT_EQ(heavy[1], result.items[2]);
    EXPECT_EQ(result.selectedItems(), (QList<CleanItem>{result.items[0], result.items[3]}));
    EXPECT_EQ(result.selectedItems(CleanCategory::heavyFiles), QList<CleanItem>{result.items[0]});

    // Category order, whatever the order of the items.
    EXPECT_EQ(result.activeCategories(),
              (QList<CleanCategory>{CleanCategory::oldInstallers, CleanCategory::heavyFiles}));
}

TEST(ScanResultTest, SumsStopAtTheLargestByteCount)
{
    // Adding two of these as qint64 would overflow, which is undefined for signed integers; the
    // sum has to stay at the largest value instead.
    const qint64 max = std::numeric_limits<qint64>::max();
    const ScanResult result{make({{.logicalSize = max, .isSelected = true}, {.logicalSize = max, .isSelected = true}})};
    EXPECT_EQ(result.totalBytes(), max);
    EXPECT_EQ(result.selectedBytes(), max);
}

TEST(ScanResultTest, SetCategorySelectedTouchesOnlyThatCategory)
{
    ScanResult result{make({{.category = CleanCategory::heavyFiles},
                            {.category = CleanCategory::safeCache, .isSelected = true},
                            {.category = CleanCategory::heavyFiles}})};
    result.setCategorySelected(CleanCategory::heavyFiles, true);
    EXPECT_TRUE(result.isCategoryFullySelected(CleanCategory::heavyFiles));
    // Switching on and then off covers both directions; the cache item between the two heavy files
    // must still be selected at the end.
    result.setCategorySelected(CleanCategory::heavyFiles, false);
    EXPECT_FALSE(result.items[0].isSelected());
    EXPECT_FALSE(result.items[2].isSelected());
    EXPECT_TRUE(result.items[1].isSelected());
}

TEST(ScanResultTest, SetItemSelectedChangesOnlyTheFirstItemWithTheId)
{
    const QUuid shared = QUuid::createUuid();
    ScanResult result{
        make({{.id = shared, .url = FilePath("/a")}, {.id = shared, .url = FilePath("/b")}, {.url = FilePath("/c")}})};
    result.setItemSelected(shared, true);
    EXPECT_TRUE(result.items[0].isSelected());
    EXPECT_FALSE(result.items[1].isSelected());

    // An id that matches no item changes nothing: each flag is compared with a copy taken just
    // before the call.
    const ScanResult before = result;
    result.setItemSelected(QUuid::createUuid(), true);
    for (qsizetype i = 0; i < result.items.size(); ++i)
        EXPECT_EQ(result.items[i].isSelected(), before.items[i].isSelected());
}

TEST(ScanResultTest, EqualityIgnoresSelectionButNotDurationOrSkippedFolders)
{
    ScanResult a{make({{.logicalSize = 5}, {.logicalSize = 6}}),
                 1.5,
                 {SkippedFolder{FilePath("/home/ann/Movies"), QStringLiteral("no permission")}}};
    ScanResult b = a;
    // The copy carries the same ids, but this selects the second item in b alone; a keeps it
    // unselected and the two still compare equal.
    b.setItemSelected(b.items[1].id(), true);
    EXPECT_EQ(a, b);

    b.duration = std::nullopt;
    EXPECT_NE(a, b);
    // Put back first, so that the folder's reason is the one difference left besides the
    // selection.
    b.duration = 1.5;
    b.skippedFolders[0].reason = QStringLiteral("couldn't read");
    EXPECT_NE(a, b);
}
