#include "platform/VolumeCapacity.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>

TEST(VolumeCapacity, ReadsTheVolumeOfAPath)
{
    TempDir temp;
    const VolumeCapacity capacity = VolumeCapacity::of(FilePath(temp.path()));
    // The kernel's own figures (where the root is missing from the mount
    // table, as in a fresh chroot, mount-table readers answer -1).
    struct statvfs reference {};
    ASSERT_EQ(::statvfs(temp.path().constData(), &reference), 0);

    EXPECT_EQ(capacity.totalBytes, qint64(reference.f_blocks) * qint64(reference.f_frsize));
    EXPECT_GT(capacity.totalBytes, 0);
    EXPECT_GE(capacity.freeBytes, 0);
    EXPECT_LE(capacity.freeBytes, capacity.totalBytes);
}

TEST(VolumeCapacity, AnUnreadableVolumeReportsZeros)
{
    TempDir temp;
    for (const QByteArray& path : {temp.file("missing/folder"), QByteArray()})
        EXPECT_EQ(VolumeCapacity::of(FilePath(path)), VolumeCapacity{}) << path.constData();
}
