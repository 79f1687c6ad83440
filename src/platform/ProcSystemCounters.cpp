/*
 * Reads kernel counters from text files and turns them into numbers, giving an empty optional when
 * a needed line or field is missing or does not parse. The CPU and memory readings take the shared
 * mutex, read their file and hand the text to a static parser, which needs no object; disk
 * readings go through diskStats under the same mutex. The parsers rest on small helpers for lines,
 * fields and numbers, whose views point into the text given and are valid only as long as it is.
 */
#include "ProcSystemCounters.h"

#include <climits>
#include <vector>

namespace {

// The whitespace-separated fields of one line.
std::vector<QByteArrayView> fields(QByteArrayView line)
{
    std::vector<QByteArrayView> out;
    qsizetype at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        const qsizetype start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t')
            ++at;
        if (at > start)
            out.push_back(line.sliced(start, at - start));
    }
    return out;
}

std::optional<quint64> unsignedNumber(QByteArrayView text)
{
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// The line of `text` that starts with `prefix`.
std::optional<QByteArrayView> lineStartingWith(QByteArrayView text, QByteArrayView prefix)
{
    qsizetype at = 0;
    while (at < text.size()) {
        // A last line without a newline runs to the end of the text; at then passes the size and
        // the loop ends.
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        const QByteArrayView line = text.sliced(at, end - at);
        if (line.startsWith(prefix))
            return line;
        at = end + 1;
    }
    return std::nullopt;
}

// A /proc/meminfo value ("MemTotal:  24682116 kB") in bytes.
std::optional<qint64> meminfoBytes(QByteArrayView meminfo, QByteArrayView key)
{
    const auto line = lineStartingWith(meminfo, key);
    if (!line)
        return std::nullopt;
    const auto parts = fields(line->sliced(key.size()));
    if (parts.empty())
        return std::nullopt;
    const auto value = unsignedNumber(parts[0]);
    // The bound is checked before multiplying, so the product fits qint64. For example, 24682116
    // kB gives 25274486784 bytes.
    if (!value || *value > quint64(LLONG_MAX / 1024))
        return std::nullopt;
    const bool kibibytes = parts.size() > 1 && parts[1] == "kB";
    return qint64(*value) * (kibibytes ? 1024 : 1);
}

} // namespace

std::shared_ptr<const SystemCountersSource> SystemCountersSource::system()
{
    // Every caller shares this one instance, and with it the open files and their mutex.
    static const auto source = std::make_shared<const ProcSystemCounters>();
    return source;
}

// The file members are built from rootFolder, not from the moved-from root, so rootFolder must
// stay declared before them.
ProcSystemCounters::ProcSystemCounters(FilePath root)
    : rootFolder(std::move(root)), procStat(rootFolder.appending("proc/stat")),
      procMeminfo(rootFolder.appending("proc/meminfo")), diskStats(rootFolder)
{
}

std::optional<CpuTicks> ProcSystemCounters::cpuTicks() const
{
    // The guard lives until the return value is built, so the parse as well as the read happens
    // under the lock.
    const std::lock_guard lock(files);
    return parseCpuTicks(procStat.read());
}

std::optional<MemoryCounts> ProcSystemCounters::memory() const
{
    const std::lock_guard lock(files);
    return parseMemory(procMeminfo.read());
}

std::optional<DiskByteCounters> ProcSystemCounters::diskBytes() const
{
    const std::lock_guard lock(files);
    return diskStats.read();
}

std::optional<CpuTicks> ProcSystemCounters::parseCpuTicks(QByteArrayView procStat)
{
    // The space in the prefix keeps out the lines of single processors, such as "cpu0".
    const auto line = lineStartingWith(procStat, "cpu ");
    if (!line)
        return std::nullopt;
    const auto parts = fields(*line);
    // cpu user nice system idle iowait irq softirq steal guest guest_nice
    if (parts.size() < 5)
        return std::nullopt;
    quint64 values[7] = {};
    // Seven counts end at softirq, which leaves out steal and the guest times. "cpu 100 5 40 900
    // 20 3 2" gives user 100, system 45, idle 920 and nice 5.
    for (size_t i = 0; i < 7 && i + 1 < parts.size(); ++i) {
        const auto value = unsignedNumber(parts[i + 1]);
        if (!value)
            return std::nullopt;
        values[i] = *value;
    }
    const auto [user, nice, system, idle, iowait, irq, softirq] = values;
    return CpuTicks{user, system + irq + softirq, idle + iowait, nice};
}

std::optional<MemoryCounts> ProcSystemCounters::parseMemory(QByteArrayView meminfo)
{
    const auto total = meminfoBytes(meminfo, "MemTotal:");
    const auto available = meminfoBytes(meminfo, "MemAvailable:");
    if (!total || !available)
        return std::nullopt;
    return MemoryCounts{*total, *available};
}

std::optional<DiskByteCounters> ProcSystemCounters::parseDiskStat(QByteArrayView stat)
{
    // reads, reads merged, sectors read, read time, writes, writes merged,
    // sectors written, ...
    const auto parts = fields(stat.trimmed());
    // Sectors written is the seventh field, index 6, so a shorter line cannot be used.
    if (parts.size() < 7)
        return std::nullopt;
    const auto read = unsignedNumber(parts[2]);
    const auto written = unsignedNumber(parts[6]);
    constexpr quint64 sectorBytes = 512;
    // Both counts are bounded before the multiplication, so neither product overflows qint64; 2048
    // sectors become 1048576 bytes.
    if (!read || !written || *read > quint64(LLONG_MAX) / sectorBytes || *written > quint64(LLONG_MAX) / sectorBytes)
        return std::nullopt;
    return DiskByteCounters{qint64(*read * sectorBytes), qint64(*written * sectorBytes)};
}

bool ProcSystemCounters::isPhysicalDiskLink(QByteArrayView linkTarget)
{
    // Only the link's text is examined: "../devices/virtual/block/loop0" contains both patterns
    // and is refused by the second.
    return linkTarget.contains("/devices/") && !linkTarget.contains("/devices/virtual/");
}
