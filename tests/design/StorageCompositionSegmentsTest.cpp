// The storage composition's rows as the segments of the storage bar.
#include "design/KVColor.h"
#include "design/KVStorageComposition.h"

#include <gtest/gtest.h>

namespace {

// A decimal gigabyte. The 64-bit type matters, as 500 of them do not fit in 32 bits.
constexpr qint64 GB = 1'000'000'000;

// Gives each category its own size, 10 GB, 11 GB and so on, so that swapped rows would show in the
// comparison.
std::map<StorageCategory, qint64> everyCategory()
{
    std::map<StorageCategory, qint64> sizes;
    qint64 bytes = 10 * GB;
    for (StorageCategory category : StorageCategory::allCases()) {
        sizes.emplace(category, bytes);
        bytes += GB;
    }
    return sizes;
}

std::set<StorageCategory> allMeasured()
{
    const QList<StorageCategory>& cases = StorageCategory::allCases();
    return std::set<StorageCategory>(cases.begin(), cases.end());
}

} // namespace

TEST(StorageCompositionSegmentsTest, EveryRowBecomesASegmentInItsThemeColour)
{
    // 200 GB free of 500 GB leaves 300 GB used; what the categories do not cover becomes the
    // remainder row.
    const StorageComposition composition(DiskSpaceInfo{200 * GB, 500 * GB, std::nullopt}, everyCategory(),
                                         allMeasured(), std::nullopt);
    std::vector<KVStorageSegment> expected;
    qint64 categorySum = 0;
    // The map runs in key order, so this also fixes the order in which the rows must come.
    for (const auto& [category, bytes] : everyCategory()) {
        expected.push_back({category.title(), bytes, KVColor::named(category.colorToken())});
        categorySum += bytes;
    }
    expected.push_back({QStringLiteral("System & other"), 300 * GB - categorySum, KVColor::categoryOther});
    expected.push_back({QStringLiteral("Free"), 200 * GB, KVColor::safe});
    EXPECT_EQ(KVStorageComposition::segments(composition), expected);
}

TEST(StorageCompositionSegmentsTest, EmptyRowsStayInTheList)
{
    // The categories take more than the used space: the remainder has 0 bytes
    // but keeps its legend entry.
    const StorageComposition composition(DiskSpaceInfo{0, 20 * GB, std::nullopt}, {{StorageCategory::media, 30 * GB}},
                                         {}, StorageCategory::media);
    const auto segments = KVStorageComposition::segments(composition);
    ASSERT_EQ(segments.size(), 3u);
    // 20 GB used less 30 GB of media would be -10 GB; the row is held at 0.
    EXPECT_EQ(segments[1], (KVStorageSegment{QStringLiteral("Not yet measured"), 0, KVColor::categoryOther}));
    EXPECT_EQ(segments[2], (KVStorageSegment{QStringLiteral("Free"), 0, KVColor::safe}));

    // With no category sized, the used space stays one row: 3 bytes in total less 1 free makes 2.
    const StorageComposition nothingSized(DiskSpaceInfo{1, 3, std::nullopt}, {}, {}, std::nullopt);
    EXPECT_EQ(KVStorageComposition::segments(nothingSized),
              (std::vector<KVStorageSegment>{{QStringLiteral("Used"), 2, KVColor::categoryOther},
                                             {QStringLiteral("Free"), 1, KVColor::safe}}));
}
