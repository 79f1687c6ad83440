/*
 * Checks how disk space and category sizes become the rows of a storage overview. A composition is
 * built from the disk, the sizes known so far, the set of finished categories and the category
 * being measured, if there is one. Sized categories get their own rows, followed by a remainder
 * for used space not yet explained and then by free space. The title and flag of the remainder
 * depend on whether measuring is complete, and the last tests cover sizes that don't fit the disk.
 */
#include "measurement/StorageComposition.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using Sizes = std::map<StorageCategory, qint64>;
using Set = std::set<StorageCategory>;

// Free space comes first, then the total: 200 of 500 billion bytes are free, so 300 billion are
// used. The fractions 0.4 and 0.6 below follow from this.
const DiskSpaceInfo disk{200'000'000'000, 500'000'000'000, QStringLiteral("Disk")};

Sizes everyCategory(qint64 each)
{
    Sizes sizes;
    for (StorageCategory category : StorageCategory::allCases())
        sizes[category] = each;
    return sizes;
}

Set allMeasured()
{
    const QList<StorageCategory>& all = StorageCategory::allCases();
    return Set(all.begin(), all.end());
}

QStringList ids(const QList<StorageComposition::Row>& rows)
{
    QStringList out;
    for (const auto& row : rows)
        out.append(row.id);
    return out;
}

// The row `id`; fails the test when there is none.
StorageComposition::Row rowWithId(const StorageComposition& composition, const QString& id)
{
    for (const auto& row : composition.rows()) {
        if (row.id == id)
            return row;
    }
    // ADD_FAILURE() records the failure without leaving the function, so an empty row is returned
    // and the caller's own checks still run.
    ADD_FAILURE() << "no row " << id;
    return {};
}

} // namespace

TEST(StorageComposition, NothingSizedGivesUsedAndFree)
{
    const StorageComposition idle(disk, {}, {}, std::nullopt);
    // Stops the test here on a wrong count, because the next lines index into the rows.
    ASSERT_EQ(idle.rows().size(), 2);
    EXPECT_EQ(idle.rows()[0], (StorageComposition::Row{"remainder", "Used", std::nullopt, "internaldrive",
                                                       300'000'000'000, "categoryOther", 0.6, false}));
    EXPECT_EQ(idle.rows()[1], (StorageComposition::Row{"free", "Free", std::nullopt, "checkmark.circle",
                                                       200'000'000'000, "safe", 0.4, false}));
    EXPECT_FALSE(idle.isComplete());
    EXPECT_EQ(idle.diskSpace(), disk);

    // Applications is being measured but has no size yet, hence no row of its own. The remainder,
    // now the first row, shows the activity instead.
    const StorageComposition starting(disk, {}, {}, StorageCategory::applications);
    EXPECT_TRUE(starting.rows()[0].isMeasuring);
}

TEST(StorageComposition, EveryCategoryFinishedGivesSystemAndOther)
{
    const StorageComposition done(disk, everyCategory(10'000'000'000), allMeasured(), std::nullopt);
    QStringList expectedIds;
    for (StorageCategory category : StorageCategory::allCases())
        expectedIds.append(category.rawValue());
    EXPECT_EQ(ids(done.rows()), expectedIds + QStringList({"remainder", "free"}));
    EXPECT_TRUE(done.isComplete());
    const StorageComposition::Row remainder = rowWithId(done, "remainder");
    EXPECT_EQ(remainder.title, "System & other");
    EXPECT_EQ(remainder.detail, "The system, shared libraries and everything outside the folders above");
    // With six categories this is 60 billion, leaving a remainder of 240 billion and a fraction of
    // 0.48.
    const qint64 categorySum = StorageCategory::caseCount * 10'000'000'000;
    EXPECT_EQ(remainder.bytes, 300'000'000'000 - categorySum);
    EXPECT_DOUBLE_EQ(remainder.fraction, double(300'000'000'000 - categorySum) / 500'000'000'000);
    for (const auto& row : done.rows())
        EXPECT_FALSE(row.isMeasuring) << row.id;
    EXPECT_EQ(rowWithId(done, "media"),
              (StorageComposition::Row{"media", "Media", "~/Pictures, ~/Videos and ~/Music", "photo.on.rectangle",
                                       10'000'000'000, "categoryMedia", 0.02, false}));
}

TEST(StorageComposition, AMissingOrUnfinishedCategoryLeavesTheRemainderUnmeasured)
{
    // Completion needs both a size and a finished mark for each category. The first case lacks the
    // mark for caches, the second the size for developer; either gap alone keeps the remainder
    // unmeasured.
    Set fiveMeasured = allMeasured();
    fiveMeasured.erase(StorageCategory::caches);
    Sizes fiveSized = everyCategory(1);
    fiveSized.erase(StorageCategory::developer);
    const struct {
        Sizes sizes;
        Set measured;
    } cases[] = {{everyCategory(1), fiveMeasured}, {fiveSized, allMeasured()}};
    for (const auto& c : cases) {
        const StorageComposition split(disk, c.sizes, c.measured, std::nullopt);
        EXPECT_FALSE(split.isComplete());
        // Second from the end, since free space is last. The index counts from the back because
        // the two cases have different numbers of category rows.
        const auto& remainder = split.rows()[split.rows().size() - 2];
        EXPECT_EQ(remainder.title, "Not yet measured");
        EXPECT_EQ(remainder.detail, "Used space in folders that haven't been summed yet");
        EXPECT_TRUE(remainder.isMeasuring);
    }
}

TEST(StorageComposition, CategoryRowsFollowCategoryOrderAndMeasuringFlag)
{
    const StorageComposition some(disk, {{StorageCategory::caches, 5}, {StorageCategory::media, 900}}, {},
                                  StorageCategory::caches);
    EXPECT_EQ(ids(some.rows()), QStringList({"media", "caches", "remainder", "free"}));
    EXPECT_FALSE(some.rows()[0].isMeasuring);
    EXPECT_TRUE(some.rows()[1].isMeasuring);

    // A size of 0 still produces a row. Its flag needs the category to be the current one and not
    // yet finished, so adding it to the measured set clears the flag.
    const Sizes downloads{{StorageCategory::downloads, 0}};
    EXPECT_TRUE(StorageComposition(disk, downloads, {}, StorageCategory::downloads).rows()[0].isMeasuring);
    EXPECT_FALSE(StorageComposition(disk, downloads, {StorageCategory::downloads}, StorageCategory::downloads)
                     .rows()[0]
                     .isMeasuring);
}

TEST(StorageComposition, RemainderNeverGoesBelowZeroAndAnUnreadableVolumeDividesByOne)
{
    // 400 billion in media exceeds the 300 billion used, and the difference of -100 billion is
    // held at 0.
    const StorageComposition over(disk, {{StorageCategory::media, 400'000'000'000}}, {}, std::nullopt);
    EXPECT_EQ(over.rows()[1].bytes, 0);
    EXPECT_EQ(over.rows()[1].fraction, 0.0);

    // Restored sizes can be anything a stored value held: the remainder
    // saturates instead of wrapping.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    // Adding -1 to the lowest value would already overflow, and so would subtracting that sum from
    // the used bytes. Both steps have to saturate to end at the maximum.
    const StorageComposition corrupt(disk, {{StorageCategory::media, lowest}, {StorageCategory::caches, -1}}, {},
                                     std::nullopt);
    EXPECT_EQ(corrupt.rows()[2].bytes, std::numeric_limits<qint64>::max());

    // An empty disk has no total to divide by. With 1 as the divisor, 7 bytes give 7.0 and no free
    // bytes give 0.0, not a NaN.
    const StorageComposition unreadable(DiskSpaceInfo{}, {{StorageCategory::media, 7}}, {}, std::nullopt);
    EXPECT_EQ(unreadable.rows()[0].fraction, 7.0);
    EXPECT_EQ(unreadable.rows().last().fraction, 0.0);
}

TEST(StorageComposition, CategoryRowsRankLargestFirstKeepingCategoryOrderOnTies)
{
    // Downloads and documents tie at 30 and must stay in category order, which a sort that isn't
    // stable could break. Applications moves from first to last with its 10.
    const StorageComposition split(
        disk, {{StorageCategory::applications, 10}, {StorageCategory::downloads, 30}, {StorageCategory::documents, 30}},
        {}, std::nullopt);
    EXPECT_EQ(ids(split.categoryRows()), QStringList({"downloads", "documents", "applications"}));
}
