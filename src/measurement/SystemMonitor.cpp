#include "SystemMonitor.h"

#include <algorithm>
#include <cmath>

namespace {

// Counters only grow; one that went back (wrapped, or a disk removed) adds nothing.
quint64 growth(quint64 current, quint64 previous)
{
    return current >= previous ? current - previous : 0;
}

double clampedShare(double value)
{
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

} // namespace

SystemMonitor::SystemMonitor(std::shared_ptr<const DiskSpaceServiceProtocol> diskSpaceService,
                             CleanupHistoryStore* cleanupHistory, std::shared_ptr<const SystemCountersSource> counters,
                             ApplicationActivity* activity, const Clock& clock, QObject* parent)
    : QObject(parent),
      m_diskSpaceService(std::move(diskSpaceService)),
      m_cleanupHistory(cleanupHistory),
      m_counters(std::move(counters)),
      m_activity(activity),
      m_clock(clock),
      m_diskSpace(m_diskSpaceService->getDiskSpace())
{
    m_samplingTimer.setInterval(samplingIntervalMilliseconds);
    m_refreshTimer.setInterval(refreshIntervalMilliseconds);
    connect(&m_samplingTimer, &QTimer::timeout, this, &SystemMonitor::sample);
    connect(&m_refreshTimer, &QTimer::timeout, this, &SystemMonitor::refreshDiskSpace);
}

void SystemMonitor::start()
{
    if (m_starts++ > 0)
        return;
    refreshDiskSpace();
    startTimers();
    if (m_activity) {
        // Queued: each notification becomes a main-thread task of its own.
        m_becameActive = connect(m_activity, &ApplicationActivity::becameActive, this,
                                 &SystemMonitor::startTimers, Qt::QueuedConnection);
        m_resignedActive = connect(m_activity, &ApplicationActivity::resignedActive, this,
                                   &SystemMonitor::stopTimers, Qt::QueuedConnection);
    }
}

void SystemMonitor::stop()
{
    if (m_starts == 0 || --m_starts > 0)
        return;
    stopTimers();
    disconnect(m_becameActive);
    disconnect(m_resignedActive);
}

void SystemMonitor::startTimers()
{
    if (!wantsSampling() || m_running)
        return;
    m_running = true;
    m_previousCPUTicks.reset();
    m_previousDisk.reset();
    sample();
    m_samplingTimer.start();
    m_refreshTimer.start();
    emit runningChanged();
}

void SystemMonitor::stopTimers()
{
    m_samplingTimer.stop();
    m_refreshTimer.stop();
    if (m_running) {
        m_running = false;
        emit runningChanged();
    }
}

void SystemMonitor::refreshDiskSpace()
{
    m_diskSpace = m_diskSpaceService->getDiskSpace();
    emit diskSpaceChanged();
    // An unreadable volume reports no size; its zero free space is no reading.
    if (m_diskSpace.totalBytes >= 1 && m_cleanupHistory)
        m_cleanupHistory->recordStorageSnapshot(m_diskSpace.freeBytes, m_clock.now());
}

void SystemMonitor::sample()
{
    if (const auto cpu = sampleCPU()) {
        m_cpu = cpu;
        appendToHistory(m_cpuHistory, cpu->total());
    }
    if (const auto memory = sampleMemory()) {
        m_memory = memory;
        appendToHistory(m_memoryHistory, memory->usedFraction());
    }
    if (const auto disk = sampleDisk()) {
        m_disk = disk;
        appendToHistory(m_diskHistory, disk->totalBytesPerSecond());
    }
    emit samplesChanged();
}

std::optional<SystemMonitor::CPUSample> SystemMonitor::sampleCPU()
{
    const std::optional<CpuTicks> ticks = m_counters->cpuTicks();
    if (!ticks)
        return std::nullopt;
    const std::optional<CpuTicks> previous = std::exchange(m_previousCPUTicks, ticks);
    if (!previous)
        return std::nullopt;
    const quint64 user = growth(ticks->user, previous->user);
    const quint64 system = growth(ticks->system, previous->system);
    const quint64 idle = growth(ticks->idle, previous->idle);
    const quint64 nice = growth(ticks->nice, previous->nice);
    const double total = double(user) + double(system) + double(idle) + double(nice);
    if (total == 0)
        return std::nullopt;
    return CPUSample{clampedShare((double(user) + double(nice)) / total), clampedShare(double(system) / total)};
}

std::optional<SystemMonitor::MemorySample> SystemMonitor::sampleMemory()
{
    const std::optional<MemoryCounts> counts = m_counters->memory();
    if (!counts)
        return std::nullopt;
    const qint64 total = std::max<qint64>(counts->totalBytes, 0);
    const qint64 used = std::clamp<qint64>(total - counts->availableBytes, 0, total);
    return MemorySample{used, total};
}

std::optional<SystemMonitor::DiskSample> SystemMonitor::sampleDisk()
{
    const std::optional<DiskByteCounters> counters = m_counters->diskBytes();
    if (!counters)
        return std::nullopt;
    // Intervals come from the monotonic clock: a step of the wall clock
    // must not make the rate jump.
    const qint64 now = m_clock.uptimeNanoseconds();
    const std::optional<PreviousDisk> previous = std::exchange(m_previousDisk, PreviousDisk{*counters, now});
    if (!previous)
        return std::nullopt;
    const double interval = std::max(double(now - previous->uptimeNanoseconds) / 1e9, 0.001);
    const double read = double(std::max<qint64>(counters->readBytes - previous->counters.readBytes, 0));
    const double written = double(std::max<qint64>(counters->writeBytes - previous->counters.writeBytes, 0));
    return DiskSample{read / interval, written / interval};
}

void SystemMonitor::appendToHistory(QList<double>& history, double value)
{
    history.append(value);
    if (history.size() > historyLength)
        history.remove(0, history.size() - historyLength);
}
