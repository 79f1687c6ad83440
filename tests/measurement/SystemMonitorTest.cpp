#include "measurement/SystemMonitor.h"
#include "platform/ManualClock.h"
#include "platform/MemoryPreferences.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Counters the test sets by hand before each sample.
class FedCounters : public SystemCountersSource {
public:
    std::optional<CpuTicks> cpuTicks_;
    std::optional<MemoryCounts> memory_;
    std::optional<DiskByteCounters> diskBytes_;

    std::optional<CpuTicks> cpuTicks() const override { return cpuTicks_; }
    std::optional<MemoryCounts> memory() const override { return memory_; }
    std::optional<DiskByteCounters> diskBytes() const override { return diskBytes_; }
};

// A volume whose figures the test sets.
class FedDiskSpace : public DiskSpaceServiceProtocol {
public:
    DiskSpaceInfo info{50'000'000'000, 500'000'000'000, QStringLiteral("Disk")};
    mutable int reads = 0;

    DiskSpaceInfo getDiskSpace() const override
    {
        ++reads;
        return info;
    }
};

// Counts the changes made to it (each one a write of the preferences file
// in the application).
class CountingPreferences : public MemoryPreferences {
public:
    int changes = 0;

protected:
    void changed() override { ++changes; }
};

struct SystemMonitorTest : ::testing::Test {
    std::shared_ptr<FedCounters> counters = std::make_shared<FedCounters>();
    std::shared_ptr<FedDiskSpace> diskSpace = std::make_shared<FedDiskSpace>();
    CountingPreferences preferences;
    CleanupHistoryStore history{preferences};
    ManualClock clock;
    ApplicationActivity activity;
    SystemMonitor monitor{diskSpace, &history, counters, &activity, clock};

    SystemMonitorTest()
    {
        counters->cpuTicks_ = CpuTicks{100, 50, 800, 10};
        counters->memory_ = MemoryCounts{8'000, 2'000};
        counters->diskBytes_ = DiskByteCounters{1'000'000, 500'000};
    }
    ~SystemMonitorTest() override { monitor.stop(); }

    void sampleOneSecondLater()
    {
        clock.advanceMilliseconds(1000);
        monitor.sample();
    }
};

} // namespace

TEST_F(SystemMonitorTest, TheFirstSampleAfterStartIsMemoryOnly)
{
    monitor.start();
    EXPECT_TRUE(monitor.isRunning());
    EXPECT_FALSE(monitor.cpu().has_value());
    EXPECT_FALSE(monitor.disk().has_value());
    EXPECT_EQ(monitor.memory(), (SystemMonitor::MemorySample{6'000, 8'000}));
    EXPECT_EQ(monitor.memoryHistory(), QList<double>({0.75}));
    EXPECT_TRUE(monitor.cpuHistory().isEmpty());
    EXPECT_TRUE(monitor.diskHistory().isEmpty());
}

TEST_F(SystemMonitorTest, CpuSharesComeFromTheTickDifferences)
{
    monitor.start();
    counters->cpuTicks_ = CpuTicks{150, 70, 900, 20};
    sampleOneSecondLater();
    ASSERT_TRUE(monitor.cpu().has_value());
    EXPECT_DOUBLE_EQ(monitor.cpu()->user, 60.0 / 180.0);
    EXPECT_DOUBLE_EQ(monitor.cpu()->system, 20.0 / 180.0);
    ASSERT_EQ(monitor.cpuHistory().size(), 1);
    EXPECT_DOUBLE_EQ(monitor.cpuHistory()[0], 80.0 / 180.0);

    // Unchanged counters give no reading, but become the new base.
    sampleOneSecondLater();
    EXPECT_EQ(monitor.cpuHistory().size(), 1);
    counters->cpuTicks_ = CpuTicks{160, 70, 910, 20};
    sampleOneSecondLater();
    EXPECT_DOUBLE_EQ(monitor.cpu()->user, 0.5);

    // A counter that went back (wrapped, or reset) adds nothing rather than a negative share.
    counters->cpuTicks_ = CpuTicks{10, 80, 920, 20};
    sampleOneSecondLater();
    EXPECT_DOUBLE_EQ(monitor.cpu()->user, 0.0);
    EXPECT_DOUBLE_EQ(monitor.cpu()->system, 0.5);
}

TEST_F(SystemMonitorTest, MemoryUseStaysWithinTheTotal)
{
    struct Case {
        MemoryCounts counts;
        SystemMonitor::MemorySample sample;
        double fraction;
    };
    const Case cases[] = {
        {{16'000, 4'000}, {12'000, 16'000}, 0.75},
        {{16'000, 20'000}, {0, 16'000}, 0.0},
        {{16'000, -5}, {16'000, 16'000}, 1.0},
        {{0, 0}, {0, 0}, 0.0},
    };
    for (const Case& c : cases) {
        counters->memory_ = c.counts;
        monitor.sample();
        EXPECT_EQ(monitor.memory(), c.sample);
        EXPECT_DOUBLE_EQ(monitor.memoryHistory().last(), c.fraction);
    }
    // A reading that fails keeps the last one and adds nothing.
    counters->memory_.reset();
    monitor.sample();
    EXPECT_EQ(monitor.memory(), cases[3].sample);
    EXPECT_EQ(monitor.memoryHistory().size(), 4);
}

TEST_F(SystemMonitorTest, DiskRatesDivideByTheMonotonicInterval)
{
    monitor.start();
    counters->diskBytes_ = DiskByteCounters{3'000'000, 1'500'000};
    clock.advanceMilliseconds(2000);
    monitor.sample();
    EXPECT_EQ(monitor.disk(), (SystemMonitor::DiskSample{1'000'000, 500'000}));
    EXPECT_EQ(monitor.diskHistory(), QList<double>({1'500'000}));

    // The wall clock stepping back an hour changes nothing.
    clock.setNow(clock.now().addSecs(-3600));
    counters->diskBytes_ = DiskByteCounters{4'000'000, 1'500'000};
    sampleOneSecondLater();
    EXPECT_EQ(monitor.disk(), (SystemMonitor::DiskSample{1'000'000, 0}));

    // A disk removed: counters fall, the rate is 0, never negative.
    counters->diskBytes_ = DiskByteCounters{1'000, 1'000};
    sampleOneSecondLater();
    EXPECT_EQ(monitor.disk(), (SystemMonitor::DiskSample{0, 0}));

    // Two readings at the same instant divide by a millisecond.
    counters->diskBytes_ = DiskByteCounters{2'000, 1'000};
    monitor.sample();
    EXPECT_DOUBLE_EQ(monitor.disk()->readBytesPerSecond, 1'000'000);
}

TEST_F(SystemMonitorTest, HistoriesKeepTheLastSixty)
{
    for (int i = 0; i < 61; ++i) {
        counters->memory_ = MemoryCounts{100, 100 - i};
        monitor.sample();
    }
    ASSERT_EQ(monitor.memoryHistory().size(), SystemMonitor::historyLength);
    EXPECT_DOUBLE_EQ(monitor.memoryHistory().first(), 0.01);
    EXPECT_DOUBLE_EQ(monitor.memoryHistory().last(), 0.60);
}

TEST_F(SystemMonitorTest, SamplesWhileAnyWindowWantsIt)
{
    monitor.start();
    monitor.start();
    // The second start neither samples nor reads the disk space.
    EXPECT_EQ(monitor.memoryHistory().size(), 1);
    EXPECT_EQ(diskSpace->reads, 2);
    monitor.stop();
    EXPECT_TRUE(monitor.isRunning());
    monitor.stop();
    EXPECT_FALSE(monitor.isRunning());
    EXPECT_FALSE(monitor.wantsSampling());
    monitor.stop(); // unmatched: ignored
    monitor.start();
    EXPECT_TRUE(monitor.isRunning());
    // Histories survive; the restart forgot the counters, so memory only.
    EXPECT_EQ(monitor.memoryHistory().size(), 2);
    EXPECT_TRUE(monitor.cpuHistory().isEmpty());
}

TEST_F(SystemMonitorTest, PausesWhileTheApplicationIsInactive)
{
    monitor.start();
    counters->cpuTicks_ = CpuTicks{150, 70, 900, 20};
    sampleOneSecondLater();
    EXPECT_EQ(monitor.cpuHistory().size(), 1);

    emit activity.resignedActive();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(monitor.isRunning());
    EXPECT_TRUE(monitor.wantsSampling());
    monitor.start(); // another window: no restart while inactive
    EXPECT_FALSE(monitor.isRunning());

    emit activity.becameActive();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(monitor.isRunning());
    EXPECT_EQ(monitor.memoryHistory().size(), 3);
    EXPECT_EQ(monitor.cpuHistory().size(), 1); // counters forgotten: memory only

    monitor.stop();
    monitor.stop();
    emit activity.becameActive();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(monitor.isRunning());
}

TEST_F(SystemMonitorTest, ReadsTheDiskSpaceAtConstructionWithoutRecordingIt)
{
    EXPECT_EQ(diskSpace->reads, 1);
    EXPECT_EQ(monitor.diskSpace(), diskSpace->info);
    EXPECT_TRUE(history.storageSnapshots().isEmpty());
    EXPECT_FALSE(monitor.isRunning());
    EXPECT_TRUE(monitor.memoryHistory().isEmpty());
}

TEST_F(SystemMonitorTest, OffersEachFreeSpaceReadingToTheHistory)
{
    monitor.start(); // reads and offers at once
    ASSERT_EQ(history.storageSnapshots().size(), 1);
    EXPECT_EQ(history.storageSnapshots()[0].freeBytes, 50'000'000'000);

    const int writes = preferences.changes;
    // Moved by less than 32 MiB within ten minutes: not kept, and nothing
    // is written (the minute's refreshes of a quiet disk write nothing).
    for (int minute = 1; minute <= 9; ++minute) {
        diskSpace->info.freeBytes -= 1'000'000;
        clock.advanceMilliseconds(60'000);
        monitor.refreshDiskSpace();
    }
    EXPECT_EQ(monitor.diskSpace().freeBytes, 49'991'000'000);
    EXPECT_EQ(history.storageSnapshots().size(), 1);
    EXPECT_EQ(preferences.changes, writes);
    // Moved by 32 MiB or more: kept, in one write.
    diskSpace->info.freeBytes -= 33'554'432;
    monitor.refreshDiskSpace();
    EXPECT_EQ(history.storageSnapshots().size(), 2);
    EXPECT_EQ(preferences.changes, writes + 1);
    // Ten minutes after the last one: kept, even unchanged.
    clock.advanceMilliseconds(600'000);
    monitor.refreshDiskSpace();
    EXPECT_EQ(history.storageSnapshots().size(), 3);
    EXPECT_EQ(preferences.changes, writes + 2);

    // A volume that reports no size offers nothing.
    diskSpace->info = DiskSpaceInfo{};
    clock.advanceMilliseconds(600'000);
    monitor.refreshDiskSpace();
    EXPECT_EQ(monitor.diskSpace(), DiskSpaceInfo{});
    EXPECT_EQ(history.storageSnapshots().size(), 3);
}

TEST(SystemMonitor, WorksWithoutAHistory)
{
    auto diskSpace = std::make_shared<FedDiskSpace>();
    SystemMonitor monitor(diskSpace, nullptr, std::make_shared<FedCounters>());
    monitor.refreshDiskSpace();
    EXPECT_EQ(diskSpace->reads, 2);
    EXPECT_EQ(monitor.diskSpace(), diskSpace->info);
}
