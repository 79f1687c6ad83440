#pragma once

#include <QtGlobal>
#include <memory>
#include <optional>

// Cumulative CPU time of all processors, in clock ticks, grouped the way the
// system monitor shows it: user, kernel, idle and low-priority user time.
struct CpuTicks {
    quint64 user = 0;
    quint64 system = 0;
    quint64 idle = 0;
    quint64 nice = 0;

    friend bool operator==(const CpuTicks&, const CpuTicks&) = default;
};

// The machine's memory: all of it, and what is available to new work
// without swapping.
struct MemoryCounts {
    qint64 totalBytes = 0;
    qint64 availableBytes = 0;

    friend bool operator==(const MemoryCounts&, const MemoryCounts&) = default;
};

// Bytes read from and written to the machine's disks since start-up, summed
// over every physical disk.
struct DiskByteCounters {
    qint64 readBytes = 0;
    qint64 writeBytes = 0;

    friend bool operator==(const DiskByteCounters&, const DiskByteCounters&) = default;
};

// Where the system monitor's counters come from. Each reading is absent when
// the system does not give it. Tests feed counters of their own.
class SystemCountersSource {
public:
    virtual ~SystemCountersSource() = default;

    virtual std::optional<CpuTicks> cpuTicks() const = 0;
    virtual std::optional<MemoryCounts> memory() const = 0;
    virtual std::optional<DiskByteCounters> diskBytes() const = 0;

    // The kernel's counters.
    static std::shared_ptr<const SystemCountersSource> system();
};
