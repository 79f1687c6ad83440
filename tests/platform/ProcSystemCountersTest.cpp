/*
 * Checks how Linux proc and sysfs text becomes CPU, memory and disk counters. The parser tests
 * pass text straight to static functions, while the disk tests build a small tree in a temporary
 * directory, with stat files under devices and links to them under sys/block, and hand its root to
 * the reader. The DiskStatFiles tests also pass the time of each read by hand, so a 60 second
 * interval goes by without waiting. The test on the running system can't know the figures, so it
 * checks only how they relate.
 */
#include "platform/DiskStatFiles.h"
#include "platform/ProcSystemCounters.h"
#include "TempDir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Opening with WriteOnly empties an existing file and keeps the same inode, so a reader that holds
// the file open sees the new text. A failed ASSERT here leaves only this helper, not the test that
// called it.
void write(const QByteArray& path, const QByteArray& text)
{
    QFile file(QFile::decodeName(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST(ProcSystemCounters, GroupsTheCpuLineIntoFourCounters)
{
    // user nice system idle iowait irq softirq steal guest guest_nice
    const QByteArray stat = "cpu  27405 12 4807 347649 447 3 431 69 5 0\n"
                            "cpu0 3224 0 493 43778 18 0 189 7 0 0\n"
                            "intr 123\n";
    // System time takes in irq and softirq (4807 + 3 + 431 = 5241) and idle takes in iowait
    // (347649 + 447 = 348096). Steal and guest go into none of the four, and the cpu0 line is not
    // added to the total.
    EXPECT_EQ(ProcSystemCounters::parseCpuTicks(stat), (CpuTicks{27405, 4807 + 3 + 431, 347649 + 447, 12}));
    // Old kernels give only the first four figures.
    EXPECT_EQ(ProcSystemCounters::parseCpuTicks("cpu 10 1 5 100\n"), (CpuTicks{10, 5, 100, 1}));
    // The line of a single core is not the total: the label has to be "cpu" alone.
    EXPECT_FALSE(ProcSystemCounters::parseCpuTicks("cpu0 1 2 3 4 5\n").has_value());
    // One figure that is not a number refuses the whole line, rather than counting as 0.
    EXPECT_FALSE(ProcSystemCounters::parseCpuTicks("cpu 1 2 x 4 5\n").has_value());
    EXPECT_FALSE(ProcSystemCounters::parseCpuTicks("").has_value());
}

TEST(ProcSystemCounters, ReadsTotalAndAvailableMemoryInBytes)
{
    // MemFree differs from MemAvailable here, so taking the wrong line would show.
    const QByteArray meminfo = "MemTotal:       24682116 kB\n"
                               "MemFree:        24069208 kB\n"
                               "MemAvailable:   24302848 kB\n";
    EXPECT_EQ(ProcSystemCounters::parseMemory(meminfo), (MemoryCounts{24682116LL * 1024, 24302848LL * 1024}));
    // Without MemAvailable there is no answer; MemFree does not stand in for it.
    EXPECT_FALSE(ProcSystemCounters::parseMemory("MemTotal: 100 kB\nMemFree: 50 kB\n").has_value());
    EXPECT_FALSE(ProcSystemCounters::parseMemory("MemTotal: lots kB\nMemAvailable: 5 kB\n").has_value());
}

TEST(ProcSystemCounters, CountsSectorsOfPhysicalDisksOnly)
{
    // The third and seventh figures are sectors read and written, counted in units of 512 bytes:
    // 2535554 sectors are 1298203648 bytes.
    EXPECT_EQ(
        ProcSystemCounters::parseDiskStat("   32173     6305  2535554    11025    10568     8200  1189864 5866 0\n"),
        (DiskByteCounters{2535554LL * 512, 1189864LL * 512}));
    EXPECT_FALSE(ProcSystemCounters::parseDiskStat("1 2 3").has_value());

    TempDir root;
    root.makeDir("proc");
    root.makeFile("devices/pci0000:00/virtio1/block/vda/stat");
    root.makeFile("devices/pci0000:00/nvme/block/nvme0n1/stat");
    root.makeFile("devices/virtual/block/loop0/stat");
    root.makeDir("sys/block");
    write(root.file("devices/pci0000:00/virtio1/block/vda/stat"), "1 0 100 0 1 0 10 0 0 0 0\n");
    write(root.file("devices/pci0000:00/nvme/block/nvme0n1/stat"), "1 0 200 0 1 0 20 0 0 0 0\n");
    // Counting the virtual disk would make the sums 5300 and 5030 sectors, far from the 300 and 30
    // expected below.
    write(root.file("devices/virtual/block/loop0/stat"), "1 0 5000 0 1 0 5000 0 0 0 0\n");
    // The targets are relative to sys/block, as in the real sysfs, so they stay inside the
    // temporary root. Their path, through devices/virtual or not, is what tells the disks apart
    // here.
    ASSERT_EQ(::symlink("../../devices/pci0000:00/virtio1/block/vda", root.file("sys/block/vda").constData()), 0);
    ASSERT_EQ(::symlink("../../devices/pci0000:00/nvme/block/nvme0n1", root.file("sys/block/nvme0n1").constData()), 0);
    ASSERT_EQ(::symlink("../../devices/virtual/block/loop0", root.file("sys/block/loop0").constData()), 0);

    const ProcSystemCounters counters{FilePath(root.path())};
    // Both physical disks are summed: 100 + 200 sectors read, 10 + 20 written.
    EXPECT_EQ(counters.diskBytes(), (DiskByteCounters{300 * 512, 30 * 512}));
    // The proc folder of this root is empty, so there is no stat file to parse.
    EXPECT_FALSE(counters.cpuTicks().has_value());

    // This root has no sys/block at all, which gives no value rather than counters of zero.
    const ProcSystemCounters noDisks{FilePath(root.file("devices/virtual"))};
    EXPECT_FALSE(noDisks.diskBytes().has_value());
}

TEST(ProcSystemCounters, ReadsTheRunningSystem)
{
    const auto source = SystemCountersSource::system();
    const auto memory = source->memory();
    ASSERT_TRUE(memory.has_value());
    EXPECT_GT(memory->totalBytes, 0);
    EXPECT_LE(memory->availableBytes, memory->totalBytes);
    const auto ticks = source->cpuTicks();
    ASSERT_TRUE(ticks.has_value());
    EXPECT_GT(ticks->user + ticks->system + ticks->idle + ticks->nice, 0u);
}

TEST(DiskStatFiles, ReadsTheOpenFilesAgainAndListsTheDisksOnlyOnceTheIntervalHasPassed)
{
    TempDir root;
    root.makeFile("devices/pci0000:00/nvme/block/nvme0n1/stat");
    // The stat file of sda exists from the start, but without a link in sys/block the disk is not
    // listed yet.
    root.makeFile("devices/pci0000:00/usb/block/sda/stat");
    root.makeDir("sys/block");
    write(root.file("devices/pci0000:00/nvme/block/nvme0n1/stat"), "1 0 200 0 1 0 20 0 0 0 0\n");
    write(root.file("devices/pci0000:00/usb/block/sda/stat"), "1 0 1000 0 1 0 100 0 0 0 0\n");
    ASSERT_EQ(::symlink("../../devices/pci0000:00/nvme/block/nvme0n1", root.file("sys/block/nvme0n1").constData()), 0);

    DiskStatFiles disks{FilePath(root.path()), std::chrono::seconds(60)};
    const DiskStatFiles::Clock::time_point start{};
    EXPECT_EQ(disks.read(start), (DiskByteCounters{200 * 512, 20 * 512}));

    // New counters come through the file kept open; a disk plugged in waits
    // for the next listing.
    write(root.file("devices/pci0000:00/nvme/block/nvme0n1/stat"), "2 0 300 0 2 0 40 0 0 0 0\n");
    ASSERT_EQ(::symlink("../../devices/pci0000:00/usb/block/sda", root.file("sys/block/sda").constData()), 0);
    // One second short of the interval: nvme0n1 shows its new figures, while the 1000 sectors of
    // sda are still left out.
    EXPECT_EQ(disks.read(start + std::chrono::seconds(59)), (DiskByteCounters{300 * 512, 40 * 512}));
    EXPECT_EQ(disks.listings(), 1);

    // The interval counts as passed at exactly 60 seconds. The new listing adds sda: 300 + 1000
    // read, 40 + 100 written.
    EXPECT_EQ(disks.read(start + std::chrono::seconds(60)), (DiskByteCounters{1300 * 512, 140 * 512}));
    EXPECT_EQ(disks.listings(), 2);
}

TEST(DiskStatFiles, ListsTheDisksAgainAfterADiskCouldNotBeRead)
{
    TempDir root;
    root.makeFile("devices/pci0000:00/nvme/block/nvme0n1/stat");
    root.makeDir("sys/block");
    write(root.file("devices/pci0000:00/nvme/block/nvme0n1/stat"), "1 0 200 0 1 0 20 0 0 0 0\n");
    ASSERT_EQ(::symlink("../../devices/pci0000:00/nvme/block/nvme0n1", root.file("sys/block/nvme0n1").constData()), 0);

    DiskStatFiles disks{FilePath(root.path()), std::chrono::seconds(60)};
    const DiskStatFiles::Clock::time_point start{};
    ASSERT_TRUE(disks.read(start).has_value());
    // The disk's file now reads empty, as a removed disk's does.
    write(root.file("devices/pci0000:00/nvme/block/nvme0n1/stat"), "");
    // The failed read gives no value and does not list again by itself, so the count stays at 1.
    // It only makes the next read do so.
    EXPECT_FALSE(disks.read(start + std::chrono::seconds(1)).has_value());
    EXPECT_EQ(disks.listings(), 1);
    write(root.file("devices/pci0000:00/nvme/block/nvme0n1/stat"), "3 0 400 0 3 0 60 0 0 0 0\n");
    // Only 2 of the 60 seconds have passed, so this second listing comes from the failure and not
    // from the interval.
    EXPECT_EQ(disks.read(start + std::chrono::seconds(2)), (DiskByteCounters{400 * 512, 60 * 512}));
    EXPECT_EQ(disks.listings(), 2);
}
