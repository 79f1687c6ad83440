#pragma once

#include "engine/models/DiskSpaceServiceProtocol.h"
#include "engine/stores/CleanupHistoryStore.h"
#include "platform/ApplicationActivity.h"
#include "platform/Clock.h"
#include "platform/SystemCountersSource.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

// The live figures of the Overview: CPU load, memory use and disk throughput,
// each a latest reading and a history of the last 60, sampled once a second
// while some window wants them and the application is active; and the free
// and total space of the start-up volume, read at construction, at start, on
// request and once a minute while sampling, each reading offered to the
// cleanup history as a free-space snapshot.
//
// Several windows share one monitor: each start() is matched by a stop(), and
// the monitor samples while at least one start() is unmatched. While sampling
// is wanted, the application resigning active pauses the timers and becoming
// active again resumes them. Every resumption forgets the previous counters,
// so its first sample is a memory reading only. Lives on the main thread.
class SystemMonitor : public QObject {
    Q_OBJECT
public:
    struct CPUSample {
        // Shares of all CPU time since the previous reading, 0 to 1: user and
        // low-priority user code, and the kernel.
        double user = 0;
        double system = 0;
        double total() const { return user + system; }
        friend bool operator==(const CPUSample&, const CPUSample&) = default;
    };

    struct MemorySample {
        qint64 usedBytes = 0; // at most totalBytes
        qint64 totalBytes = 0;
        double usedFraction() const { return totalBytes > 0 ? double(usedBytes) / double(totalBytes) : 0.0; }
        qint64 availableBytes() const { return totalBytes > usedBytes ? totalBytes - usedBytes : 0; }
        friend bool operator==(const MemorySample&, const MemorySample&) = default;
    };

    struct DiskSample {
        // Since the previous reading, over all physical disks.
        double readBytesPerSecond = 0;
        double writeBytesPerSecond = 0;
        double totalBytesPerSecond() const { return readBytesPerSecond + writeBytesPerSecond; }
        friend bool operator==(const DiskSample&, const DiskSample&) = default;
    };

    static constexpr qsizetype historyLength = 60;
    static constexpr int samplingIntervalMilliseconds = 1000;
    static constexpr int refreshIntervalMilliseconds = 60'000;

    // Takes one disk-space reading and nothing else. `cleanupHistory`
    // (optional, not owned) receives the free-space readings. `activity`
    // (optional, not owned) tells when the application becomes active or
    // resigns; without it the monitor samples whenever wanted.
    SystemMonitor(std::shared_ptr<const DiskSpaceServiceProtocol> diskSpaceService, CleanupHistoryStore* cleanupHistory,
                  std::shared_ptr<const SystemCountersSource> counters = SystemCountersSource::system(),
                  ApplicationActivity* activity = nullptr, const Clock& clock = Clock::system(),
                  QObject* parent = nullptr);

    const std::optional<CPUSample>& cpu() const { return cpu_; }
    const QList<double>& cpuHistory() const { return cpuHistory_; }
    const std::optional<MemorySample>& memory() const { return memory_; }
    const QList<double>& memoryHistory() const { return memoryHistory_; }
    const std::optional<DiskSample>& disk() const { return disk_; }
    const QList<double>& diskHistory() const { return diskHistory_; }
    const DiskSpaceInfo& diskSpace() const { return diskSpace_; }
    // The timers are running.
    bool isRunning() const { return isRunning_; }
    // Some start() has not been matched by a stop().
    bool wantsSampling() const { return starts > 0; }

    // A window wants the figures: the first start samples at once and every
    // second after.
    void start();
    // That window no longer does; the last stop ends sampling. Readings and
    // histories are kept.
    void stop();

    // A new disk-space reading, offered to the history when the volume
    // reports a size (the 60-second timer's work).
    void refreshDiskSpace();
    // One reading of each figure (the 1-second timer's work).
    void sample();

signals:
    void samplesChanged();
    void diskSpaceChanged();
    void runningChanged();

private:
    void startTimers();
    void stopTimers();
    std::optional<CPUSample> sampleCPU();
    std::optional<MemorySample> sampleMemory();
    std::optional<DiskSample> sampleDisk();
    static void appendToHistory(QList<double>& history, double value);

    struct PreviousDisk {
        DiskByteCounters counters;
        qint64 uptimeNanoseconds = 0;
    };

    std::shared_ptr<const DiskSpaceServiceProtocol> spaceService;
    CleanupHistoryStore* historyStore;
    std::shared_ptr<const SystemCountersSource> counterSource;
    ApplicationActivity* appActivity;
    const Clock& timeSource;

    std::optional<CPUSample> cpu_;
    QList<double> cpuHistory_;
    std::optional<MemorySample> memory_;
    QList<double> memoryHistory_;
    std::optional<DiskSample> disk_;
    QList<double> diskHistory_;
    DiskSpaceInfo diskSpace_;

    bool isRunning_ = false;
    int starts = 0;
    QTimer samplingTimer;
    QTimer refreshTimer;
    std::optional<CpuTicks> previousCPUTicks;
    std::optional<PreviousDisk> previousDisk;
    QMetaObject::Connection becameActive;
    QMetaObject::Connection resignedActive;
};
