#include "platform/VolumeCapacity.h"

#include "TempDir.h"

#include <QStorageInfo>
#include <gtest/gtest.h>

TEST(VolumeCapacity, ReadsTheVolumeOfAPath)
{
    TempDir temp;
    const VolumeCapacity capacity = VolumeCapacity::of(FilePath(temp.path()));
    const QStorageInfo reference(QString::fromLocal8Bit(temp.path()));

    EXPECT_EQ(capacity.totalBytes, reference.bytesTotal());
    EXPECT_GE(capacity.freeBytes, 0);
    EXPECT_LE(capacity.freeBytes, capacity.totalBytes);
}

TEST(VolumeCapacity, AnUnreadableVolumeReportsZeros)
{
    TempDir temp;
    for (const QByteArray& path : {temp.file("missing/folder"), QByteArray()})
        EXPECT_EQ(VolumeCapacity::of(FilePath(path)), VolumeCapacity{}) << path.constData();
}
