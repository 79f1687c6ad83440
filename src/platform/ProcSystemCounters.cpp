#include "ProcSystemCounters.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// The start of a small kernel file (the kernel reports a size of 0 for these,
// so they are read to their end, up to a cap).
QByteArray readKernelFile(const FilePath& path, qsizetype cap = 256 * 1024)
{
    QByteArray bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return bytes;
    char buffer[8192];
    while (bytes.size() < cap) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        bytes.append(buffer, got);
    }
    ::close(fd);
    return bytes;
}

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
    if (!value || *value > quint64(LLONG_MAX / 1024))
        return std::nullopt;
    const bool kibibytes = parts.size() > 1 && parts[1] == "kB";
    return qint64(*value) * (kibibytes ? 1024 : 1);
}

} // namespace

std::shared_ptr<const SystemCountersSource> SystemCountersSource::system()
{
    static const auto source = std::make_shared<const ProcSystemCounters>();
    return source;
}

ProcSystemCounters::ProcSystemCounters(FilePath root) : rootFolder(std::move(root)) {}

std::optional<CpuTicks> ProcSystemCounters::cpuTicks() const
{
    return parseCpuTicks(readKernelFile(rootFolder.appending("proc/stat")));
}

std::optional<MemoryCounts> ProcSystemCounters::memory() const
{
    return parseMemory(readKernelFile(rootFolder.appending("proc/meminfo")));
}

std::optional<DiskByteCounters> ProcSystemCounters::diskBytes() const
{
    const FilePath blocks = rootFolder.appending("sys/block");
    DIR* folder = ::opendir(blocks.c_str());
    if (!folder)
        return std::nullopt;
    DiskByteCounters total;
    bool anyDisk = false;
    while (const dirent* entry = ::readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        const FilePath disk = blocks.appending(entry->d_name);
        char target[PATH_MAX];
        const ssize_t length = ::readlink(disk.c_str(), target, sizeof target);
        if (length <= 0 || !isPhysicalDiskLink(QByteArrayView(target, length)))
            continue;
        if (const auto counters = parseDiskStat(readKernelFile(disk.appending("stat")))) {
            total.readBytes += counters->readBytes;
            total.writeBytes += counters->writeBytes;
            anyDisk = true;
        }
    }
    ::closedir(folder);
    return anyDisk ? std::optional(total) : std::nullopt;
}

std::optional<CpuTicks> ProcSystemCounters::parseCpuTicks(QByteArrayView procStat)
{
    const auto line = lineStartingWith(procStat, "cpu ");
    if (!line)
        return std::nullopt;
    const auto parts = fields(*line);
    // cpu user nice system idle iowait irq softirq steal guest guest_nice
    if (parts.size() < 5)
        return std::nullopt;
    quint64 values[7] = {};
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
    if (parts.size() < 7)
        return std::nullopt;
    const auto read = unsignedNumber(parts[2]);
    const auto written = unsignedNumber(parts[6]);
    constexpr quint64 sectorBytes = 512;
    if (!read || !written || *read > quint64(LLONG_MAX) / sectorBytes || *written > quint64(LLONG_MAX) / sectorBytes)
        return std::nullopt;
    return DiskByteCounters{qint64(*read * sectorBytes), qint64(*written * sectorBytes)};
}

bool ProcSystemCounters::isPhysicalDiskLink(QByteArrayView linkTarget)
{
    return linkTarget.contains("/devices/") && !linkTarget.contains("/devices/virtual/");
}
