/*
 * Checks a disk space reading in two ways: used bytes and equality on hand-made values, and a live
 * reading of a temporary folder against what statvfs reports for the same path. The service takes
 * its target when it is built, and a target that does not exist gives the default reading instead
 * of an error.
 */
#include "measurement/DiskSpaceService.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <limits>

TEST(DiskSpaceInfo, UsedSpaceIsNeverNegative)
{
    EXPECT_EQ((DiskSpaceInfo{40, 100, std::nullopt}.usedBytes()), 60);
    EXPECT_EQ((DiskSpaceInfo{120, 100, std::nullopt}.usedBytes()), 0);
    EXPECT_EQ((DiskSpaceInfo{100, 100, std::nullopt}.usedBytes()), 0);
    EXPECT_EQ(DiskSpaceInfo{}.usedBytes(), 0);
    const qint64 largest = std::numeric_limits<qint64>::max();
    // Subtracting a negative free figure would pass the top of qint64, as in largest - (-1), so
    // the result is held at the maximum instead of wrapping round.
    EXPECT_EQ((DiskSpaceInfo{-1, largest, std::nullopt}.usedBytes()), largest);
    EXPECT_EQ((DiskSpaceInfo{std::numeric_limits<qint64>::min(), 1, std::nullopt}.usedBytes()), largest);
}

TEST(DiskSpaceInfo, EqualityTakesTheVolumeNameIntoAccount)
{
    EXPECT_NE((DiskSpaceInfo{1, 2, QStringLiteral("Data")}), (DiskSpaceInfo{1, 2, QStringLiteral("Backup")}));
    EXPECT_NE((DiskSpaceInfo{1, 2, QStringLiteral("Data")}), (DiskSpaceInfo{1, 2, std::nullopt}));
    EXPECT_EQ((DiskSpaceInfo{1, 2, std::nullopt}), (DiskSpaceInfo{1, 2, std::nullopt}));
}

TEST(DiskSpaceService, ReadsTheVolumeOfItsTarget)
{
    TempDir temp;
    const DiskSpaceService service{FilePath(temp.path())};

    const DiskSpaceInfo reading = service.getDiskSpace();

    // The kernel's own figures (where the root is missing from the mount
    // table, as in a fresh chroot, mount-table readers answer -1).
    struct statvfs reference {};
    ASSERT_EQ(::statvfs(temp.path().constData(), &reference), 0);
    EXPECT_EQ(reading.totalBytes, qint64(reference.f_blocks) * qint64(reference.f_frsize));
    EXPECT_GT(reading.totalBytes, 0);
    // Free space can change between the two calls, so it is only held between 0 and the total.
    EXPECT_GE(reading.freeBytes, 0);
    EXPECT_LE(reading.freeBytes, reading.totalBytes);
}

TEST(DiskSpaceService, AnUnreadableTargetReadsAsZero)
{
    TempDir temp;
    const DiskSpaceService service{FilePath(temp.file("no/such/folder"))};

    const DiskSpaceInfo reading = service.getDiskSpace();

    EXPECT_EQ(reading, DiskSpaceInfo{});
    EXPECT_EQ(reading.usedBytes(), 0);
}
