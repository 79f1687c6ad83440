/*
 * Samples processor, memory and disk activity on one timer and rereads the free disk space on a
 * slower or faster one of its own, keeping the latest values and short histories. start() and
 * stop() are counted, and between them the timers also follow the application becoming active or
 * inactive. Processor shares and disk rates are differences between two counter readings, so the
 * first sample after the timers start only sets their baseline, while memory gives a value at
 * once.
 */
#include "SystemMonitor.h"

#include <algorithm>
#include <cmath>

namespace {

// Counters only grow; one that went back (wrapped, or a disk removed) adds nothing.
quint64 growth(quint64 current, quint64 previous)
{
    // A step from 1000 back to 900 gives 0; the plain unsigned subtraction would wrap to a huge
    // number.
    return current >= previous ? current - previous : 0;
}

double clampedShare(double value)
{
    // std::clamp would pass NaN through, as every comparison with it is false.
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

} // namespace

// The disk space is read through the member `spaceService`, because the parameter has been moved
// from by then. Members are initialized in declaration order, so `spaceService` has to be declared
// before `diskSpace_`.
SystemMonitor::SystemMonitor(std::shared_ptr<const DiskSpaceServiceProtocol> diskSpaceService,
                             CleanupHistoryStore* cleanupHistory, std::shared_ptr<const SystemCountersSource> counters,
                             ApplicationActivity* activity, const Clock& clock, QObject* parent)
    : QObject(parent), spaceService(std::move(diskSpaceService)), historyStore(cleanupHistory),
      counterSource(std::move(counters)), appActivity(activity), timeSource(clock),
      diskSpace_(spaceService->getDiskSpace())
{
    samplingTimer.setInterval(samplingIntervalMilliseconds);
    refreshTimer.setInterval(refreshIntervalMilliseconds);
    connect(&samplingTimer, &QTimer::timeout, this, &SystemMonitor::sample);
    connect(&refreshTimer, &QTimer::timeout, this, &SystemMonitor::refreshDiskSpace);
}

void SystemMonitor::start()
{
    // Only the first of several users starts the work. After two calls of start(), one stop()
    // leaves the count at 1 and the timers as they are.
    if (starts++ > 0)
        return;
    // The timer first fires after a full interval, so the figure is refreshed by hand here.
    refreshDiskSpace();
    startTimers();
    if (appActivity) {
        // Queued: each notification becomes a main-thread task of its own.
        becameActive = connect(appActivity, &ApplicationActivity::becameActive, this, &SystemMonitor::startTimers,
                               Qt::QueuedConnection);
        resignedActive = connect(appActivity, &ApplicationActivity::resignedActive, this, &SystemMonitor::stopTimers,
                                 Qt::QueuedConnection);
    }
}

void SystemMonitor::stop()
{
    // A stop() without a start() is ignored, so the count cannot go below zero.
    if (starts == 0 || --starts > 0)
        return;
    stopTimers();
    disconnect(becameActive);
    disconnect(resignedActive);
}

void SystemMonitor::startTimers()
{
    // Being told twice to start must not reset the baselines of a running sampler.
    if (!wantsSampling() || isRunning_)
        return;
    isRunning_ = true;
    // Readings from before a pause are dropped; otherwise the first values after it would average
    // over the whole pause.
    previousCPUTicks.reset();
    previousDisk.reset();
    sample();
    samplingTimer.start();
    refreshTimer.start();
    emit runningChanged();
}

void SystemMonitor::stopTimers()
{
    samplingTimer.stop();
    refreshTimer.stop();
    if (isRunning_) {
        isRunning_ = false;
        emit runningChanged();
    }
}

void SystemMonitor::refreshDiskSpace()
{
    diskSpace_ = spaceService->getDiskSpace();
    emit diskSpaceChanged();
    // An unreadable volume reports no size; its zero free space is no reading.
    if (diskSpace_.totalBytes >= 1 && historyStore)
        historyStore->recordStorageSnapshot(diskSpace_.freeBytes, timeSource.now());
}

void SystemMonitor::sample()
{
    // A reading that gives nothing leaves the last value and its history untouched, and the signal
    // below is sent all the same.
    if (const auto cpu = sampleCPU()) {
        cpu_ = cpu;
        appendToHistory(cpuHistory_, cpu->total());
    }
    if (const auto memory = sampleMemory()) {
        memory_ = memory;
        appendToHistory(memoryHistory_, memory->usedFraction());
    }
    if (const auto disk = sampleDisk()) {
        disk_ = disk;
        appendToHistory(diskHistory_, disk->totalBytesPerSecond());
    }
    emit samplesChanged();
}

std::optional<SystemMonitor::CPUSample> SystemMonitor::sampleCPU()
{
    const std::optional<CpuTicks> ticks = counterSource->cpuTicks();
    if (!ticks)
        return std::nullopt;
    // The new reading becomes the baseline before the checks below, so the next call has one even
    // when this one returns nothing. A failed read keeps the old baseline, and the next difference
    // spans both intervals.
    const std::optional<CpuTicks> previous = std::exchange(previousCPUTicks, ticks);
    if (!previous)
        return std::nullopt;
    const quint64 user = growth(ticks->user, previous->user);
    const quint64 system = growth(ticks->system, previous->system);
    const quint64 idle = growth(ticks->idle, previous->idle);
    const quint64 nice = growth(ticks->nice, previous->nice);
    const double total = double(user) + double(system) + double(idle) + double(nice);
    // No tick has passed since the last reading, so there is no share to compute.
    if (total == 0)
        return std::nullopt;
    // Growth of user 30, nice 10, system 20 and idle 140 makes a total of 200, hence shares of 0.2
    // and 0.1.
    return CPUSample{clampedShare((double(user) + double(nice)) / total), clampedShare(double(system) / total)};
}

std::optional<SystemMonitor::MemorySample> SystemMonitor::sampleMemory()
{
    const std::optional<MemoryCounts> counts = counterSource->memory();
    if (!counts)
        return std::nullopt;
    const qint64 total = std::max<qint64>(counts->totalBytes, 0);
    // More available than total memory gives 0 used, not a negative amount.
    const qint64 used = std::clamp<qint64>(total - counts->availableBytes, 0, total);
    return MemorySample{used, total};
}

std::optional<SystemMonitor::DiskSample> SystemMonitor::sampleDisk()
{
    const std::optional<DiskByteCounters> counters = counterSource->diskBytes();
    if (!counters)
        return std::nullopt;
    // Intervals come from the monotonic clock: a step of the wall clock
    // must not make the rate jump.
    const qint64 now = timeSource.uptimeNanoseconds();
    const std::optional<PreviousDisk> previous = std::exchange(previousDisk, PreviousDisk{*counters, now});
    if (!previous)
        return std::nullopt;
    // The floor of one millisecond prevents a division by zero for two readings at the same
    // instant. 10,000,000 bytes read over 2 seconds give 5,000,000 per second.
    const double interval = std::max(double(now - previous->uptimeNanoseconds) / 1e9, 0.001);
    // A counter that went back counts as no traffic, as in growth(), but these differences are
    // signed.
    const double read = double(std::max<qint64>(counters->readBytes - previous->counters.readBytes, 0));
    const double written = double(std::max<qint64>(counters->writeBytes - previous->counters.writeBytes, 0));
    return DiskSample{read / interval, written / interval};
}

void SystemMonitor::appendToHistory(QList<double>& history, double value)
{
    history.append(value);
    // Drops the oldest values from the front, so the newest is always last.
    if (history.size() > historyLength)
        history.remove(0, history.size() - historyLength);
}
