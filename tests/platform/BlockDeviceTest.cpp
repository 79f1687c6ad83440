#include "platform/BlockDevice.h"

#include "DataFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// A made-up /sys with the disks the kernel lists under devices/ and their
// numbers under dev/block/, as links like the real ones.
class FakeSysfs {
public:
    // A disk or partition numbered major:minor at devices/<folder>, with a
    // queue/rotational of `rotational` (none when empty) and `driver` as
    // its device's driver (none when empty).
    void add(unsigned major, unsigned minor, const QByteArray& folder, const QByteArray& rotational,
             const QByteArray& driver = {})
    {
        const QByteArray disk = "sys/devices/" + folder;
        dir.makeDir(disk);
        if (!rotational.isEmpty())
            DataFile::write(dir, disk + "/queue/rotational", rotational + "\n");
        if (!driver.isEmpty()) {
            dir.makeDir(disk + "/device");
            dir.makeDir("sys/bus/drivers/" + driver);
            EXPECT_EQ(::symlink(dir.file("sys/bus/drivers/" + driver).constData(),
                                dir.file(disk + "/device/driver").constData()),
                      0);
        }
        dir.makeDir("sys/dev/block");
        const QByteArray number = QByteArray::number(major) + ':' + QByteArray::number(minor);
        EXPECT_EQ(::symlink(("../../devices/" + folder).constData(), dir.file("sys/dev/block/" + number).constData()),
                  0);
    }

    // Marks devices/<folder> as a partition of the folder that holds it.
    void markPartition(const QByteArray& folder)
    {
        DataFile::write(dir, "sys/devices/" + folder + "/partition", "1\n");
    }

    BlockDevice::Sources sources() const { return {dir.file("sys"), dir.file("mountinfo")}; }

    TempDir dir;
};

} // namespace

TEST(BlockDevice, ReadsTheRotationalFlagOfTheWholeDisk)
{
    FakeSysfs sysfs;
    sysfs.add(8, 0, "pci0/ata1/block/sda", "1");
    sysfs.add(8, 1, "pci0/ata1/block/sda/sda1", "");
    sysfs.markPartition("pci0/ata1/block/sda/sda1");
    sysfs.add(259, 0, "pci0/nvme/block/nvme0n1", "0");
    sysfs.add(259, 1, "pci0/nvme/block/nvme0n1/nvme0n1p1", "");
    sysfs.markPartition("pci0/nvme/block/nvme0n1/nvme0n1p1");
    // Mapped devices (LVM, encryption) carry a flag of their own.
    sysfs.add(253, 0, "virtual/block/dm-0", "1");
    sysfs.add(254, 0, "pci0/virtio1/block/vda", "1", "virtio_blk");
    sysfs.add(254, 16, "pci0/virtio2/block/vdb", "0", "virtio_blk");
    sysfs.add(7, 0, "virtual/block/loop0", "");
    sysfs.add(11, 0, "pci0/ata2/block/sr0", "maybe");

    struct Case {
        unsigned major;
        unsigned minor;
        std::optional<bool> rotational;
    };
    const Case cases[] = {
        {8, 0, true},           // a spinning disk
        {8, 1, true},           // its partition answers for it
        {259, 0, false},        // a solid-state disk
        {259, 1, false},        // and its partition
        {253, 0, true},         // a mapped device
        {254, 0, std::nullopt}, // virtio: the flag says nothing
        {254, 16, std::nullopt},
        {7, 0, std::nullopt},  // no flag
        {11, 0, std::nullopt}, // a flag that is neither 0 nor 1
        {8, 2, std::nullopt},  // no such device
    };
    for (const Case& test : cases) {
        EXPECT_EQ(BlockDevice::isRotationalDevice(makedev(test.major, test.minor), sysfs.sources()), test.rotational)
            << test.major << ':' << test.minor;
    }
}

TEST(BlockDevice, FindsTheDeviceAMountNamesForAFileSystemWithoutOne)
{
    const QByteArray mountInfo =
        "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
        "25 1 0:31 / / rw,relatime shared:1 - btrfs /dev/nvme0n1p2 rw,ssd,subvol=/@\n"
        "26 25 0:31 /@home /home rw,relatime shared:2 master:7 - btrfs /dev/nvme0n1p2 rw,subvol=/@home\n"
        "27 1 0:45 / /tmp rw - tmpfs tmpfs rw\n"
        "28 1 0:46 / /net rw - nfs server:/export rw\n"
        "29 1 8:1 / /data rw - ext4 /dev/sda1 rw\n"
        "30 1 0:47 / /odd rw - fuse.x\n";
    struct Case {
        dev_t fileSystem;
        QByteArray source;
    };
    const Case cases[] = {
        {makedev(0, 31), "/dev/nvme0n1p2"}, // the first of its mounts; optional fields skipped
        {makedev(8, 1), "/dev/sda1"},
        {makedev(0, 45), ""}, // tmpfs: no device
        {makedev(0, 46), ""}, // network: no device
        {makedev(0, 47), ""}, // a line cut short
        {makedev(0, 99), ""}, // not mounted
        {makedev(0, 2), ""},  // "0:2" is not "0:21"
    };
    for (const Case& test : cases)
        EXPECT_EQ(BlockDevice::mountSource(test.fileSystem, mountInfo), test.source) << ::minor(test.fileSystem);
    EXPECT_EQ(BlockDevice::mountSource(makedev(0, 31), ""), "");
}

TEST(BlockDevice, APathTakesTheFlagOfTheDiskItLiesOn)
{
    TempDir dir;
    const QByteArray file = DataFile::make(dir, "folder/file", 10);
    struct stat facts {};
    ASSERT_EQ(::stat(file.constData(), &facts), 0);
    if (::major(facts.st_dev) == 0)
        GTEST_SKIP() << "the temporary folder is on no disk of its own here";
    for (const QByteArray flag : {"1", "0"}) {
        FakeSysfs sysfs;
        sysfs.add(::major(facts.st_dev), ::minor(facts.st_dev), "block/disk", flag);
        const std::optional<bool> rotational = BlockDevice::isRotational(FilePath(file), sysfs.sources());
        EXPECT_EQ(rotational, flag == "1");
    }
    EXPECT_EQ(BlockDevice::isRotational(FilePath(dir.file("missing"))), std::nullopt);
}
