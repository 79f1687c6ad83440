#pragma once

#include "platform/DiskStatFiles.h"
#include "platform/FilePath.h"
#include "platform/KernelFile.h"
#include "platform/SystemCountersSource.h"

#include <QByteArrayView>

#include <mutex>

// The kernel's counters as Linux publishes them: /proc/stat, /proc/meminfo
// and /sys/block/<disk>/stat, read below a root folder ("/" for the running
// system, a prepared folder in tests). The files stay open between readings
// and the disks are listed once a minute (DiskStatFiles).
class ProcSystemCounters final : public SystemCountersSource {
public:
    explicit ProcSystemCounters(FilePath root = FilePath("/"));

    std::optional<CpuTicks> cpuTicks() const override;
    std::optional<MemoryCounts> memory() const override;
    std::optional<DiskByteCounters> diskBytes() const override;

    // The "cpu" line of /proc/stat: user = user; nice = nice; system = system
    // + irq + softirq; idle = idle + iowait. Steal time is left out, and guest
    // time is already part of user time.
    static std::optional<CpuTicks> parseCpuTicks(QByteArrayView procStat);
    // MemTotal and MemAvailable of /proc/meminfo, given in KiB.
    static std::optional<MemoryCounts> parseMemory(QByteArrayView meminfo);
    // Sectors read and written, from a disk's stat file, in bytes (the kernel
    // counts these in 512-byte units whatever the disk's own sector size).
    static std::optional<DiskByteCounters> parseDiskStat(QByteArrayView stat);
    // True for an entry of /sys/block whose link points at a device rather
    // than under devices/virtual/ (loop, RAM, zram, device-mapper, md): those
    // are backed by a physical disk that is already counted, or by none.
    static bool isPhysicalDiskLink(QByteArrayView linkTarget);

private:
    FilePath rootFolder;
    // Readings may come from more than one thread; the open files are shared.
    mutable std::mutex files;
    mutable KernelFile procStat;
    mutable KernelFile procMeminfo;
    mutable DiskStatFiles diskStats;
};
