/*
 * Checks what happens to measured results when a set of paths leaves the disk. The detail tests
 * pass paths to removeWithin(), which shortens or shrinks both lists of one category and returns
 * the bytes that went. The last test does the same one level up: the breakdown returns a loss per
 * category and lowers its stored sizes to match. List comparisons are sensitive to order, so the
 * expected lists also pin the largest-first ranking.
 */
#include "measurement/StorageBreakdownMeasurement.h"

#include <gtest/gtest.h>

namespace {

MeasuredItem file(const char* path, qint64 bytes)
{
    return {FilePath(path), bytes, false};
}

MeasuredItem folder(const char* path, qint64 bytes)
{
    return {FilePath(path), bytes, true};
}

PathSet paths(std::initializer_list<const char*> list)
{
    PathSet set;
    for (const char* path : list)
        set.insert(FilePath(path));
    return set;
}

// Downloads as measured: two folders and four files, two of them inside
// "Unpacked" and one inside "Old".
StorageCategoryDetail downloads()
{
    StorageCategoryDetail detail;
    // "Unpacked" holds 70 bytes but its two listed files add up to 55, so 15 bytes belong to files
    // no list knows. That gap keeps the folder listed after both files go.
    detail.largestChildren = {folder("/h/D/Unpacked", 70), folder("/h/D/Old", 40)};
    detail.largestFiles = {file("/h/D/big.iso", 50), file("/h/D/Unpacked/a.bin", 30), file("/h/D/Unpacked/c.bin", 25),
                           file("/h/D/Old/b.bin", 20)};
    return detail;
}

} // namespace

TEST(StorageCategoryDetail, WhatLeftLeavesTheListsAndCountsOnceAsTheListsKnowIt)
{
    struct Case {
        const char* what;
        PathSet gone;
        qint64 lost;
        QList<MeasuredItem> children;
        QList<MeasuredItem> files;
    };
    // "/h/Dx" shares its first characters with "/h/D" but is not inside it, so matching must
    // respect whole path components. "unlisted.bin" does lie in a listed folder, yet its size is
    // unknown, so that folder keeps its 70. In the last case 70 + 40 + 50 gives 160: files inside
    // the two folders are not added again.
    const QList<Case> cases = {
        {"nothing listed", paths({"/h/D/other.zip", "/h/D/Unpacked/unlisted.bin", "/h/Dx"}), 0,
         downloads().largestChildren, downloads().largestFiles},
        {"a file outside the folders",
         paths({"/h/D/big.iso"}),
         50,
         downloads().largestChildren,
         {file("/h/D/Unpacked/a.bin", 30), file("/h/D/Unpacked/c.bin", 25), file("/h/D/Old/b.bin", 20)}},
        {"a folder takes its files along, counted once",
         paths({"/h/D/Unpacked"}),
         70,
         {folder("/h/D/Old", 40)},
         {file("/h/D/big.iso", 50), file("/h/D/Old/b.bin", 20)}},
        {"files leave their folder smaller, largest first again",
         paths({"/h/D/Unpacked/a.bin", "/h/D/Unpacked/c.bin"}),
         55,
         {folder("/h/D/Old", 40), folder("/h/D/Unpacked", 15)},
         {file("/h/D/big.iso", 50), file("/h/D/Old/b.bin", 20)}},
        {"everything", paths({"/h/D"}), 160, {}, {}},
    };
    for (const Case& c : cases) {
        // removeWithin() changes the lists in place, so each case needs a fresh copy.
        StorageCategoryDetail detail = downloads();
        EXPECT_EQ(detail.removeWithin(c.gone), c.lost) << c.what;
        EXPECT_EQ(detail.largestChildren, c.children) << c.what;
        EXPECT_EQ(detail.largestFiles, c.files) << c.what;
    }
}

TEST(StorageCategoryDetail, AFolderEmptiedOfItsListedBytesLeavesTheList)
{
    StorageCategoryDetail detail;
    // The file accounts for all 20 bytes of "Only", which brings the folder to 0 and drops it
    // instead of leaving an empty entry.
    detail.largestChildren = {folder("/h/D/Only", 20), folder("/h/D/Other", 10)};
    detail.largestFiles = {file("/h/D/Only/x.bin", 20)};
    EXPECT_EQ(detail.removeWithin(paths({"/h/D/Only/x.bin"})), 20);
    EXPECT_EQ(detail.largestChildren, QList<MeasuredItem>{folder("/h/D/Other", 10)});
    EXPECT_TRUE(detail.largestFiles.isEmpty());
}

TEST(StorageBreakdownMeasurement, WhatLeftLeavesTheSizesOfTheCategoriesThatListedIt)
{
    StorageBreakdownMeasurement m;
    // Applications starts at 30, less than the 60 listed for its one item, to reach the lower
    // bound of the subtraction.
    m.sizes = {{StorageCategory::downloads, 1000}, {StorageCategory::applications, 30}, {StorageCategory::media, 500}};
    m.measuredAt = QDateTime(QDate(2026, 2, 3), QTime(4, 5), Qt::UTC);
    StorageCategoryDetail editor;
    editor.largestChildren = {folder("/h/Applications/Editor.app", 60)};
    m.details = std::map<StorageCategory, StorageCategoryDetail>{{StorageCategory::downloads, downloads()},
                                                                 {StorageCategory::applications, editor},
                                                                 {StorageCategory::media, {}}};

    const auto lost = m.removeWithin(paths({"/h/D/big.iso", "/h/Applications/Editor.app", "/h/Pictures/gone.png"}));

    // The loss is reported in full as 60 even though the size could drop by just 30. Media lost
    // nothing that was listed, so it has no entry at all, not one with 0.
    EXPECT_EQ(lost, (std::map<StorageCategory, qint64>{{StorageCategory::downloads, 50},
                                                       {StorageCategory::applications, 60}}));
    EXPECT_EQ(m.sizes, (std::map<StorageCategory, qint64>{{StorageCategory::downloads, 950},
                                                          {StorageCategory::applications, 0},
                                                          {StorageCategory::media, 500}}))
        << "a size never drops below 0; an item never listed is not known";

    // Without details there is no record of what any path weighed, so nothing is subtracted.
    StorageBreakdownMeasurement withoutDetails;
    withoutDetails.sizes = {{StorageCategory::downloads, 1000}};
    EXPECT_TRUE(withoutDetails.removeWithin(paths({"/h/D/big.iso"})).empty());
    EXPECT_EQ(withoutDetails.sizes.at(StorageCategory::downloads), 1000);
}
