/*
 * Asks statvfs for the sizes of the file system holding a path and QStorageInfo for its label,
 * with byte counts capped instead of wrapped.
 */
#include "VolumeCapacity.h"

#include <QStorageInfo>
#include <limits>
#include <sys/statvfs.h>

namespace {

// blocks × blockSize, held at the largest qint64 instead of overflowing.
qint64 bytes(unsigned long long blocks, unsigned long long blockSize)
{
    constexpr auto largest = static_cast<unsigned long long>(std::numeric_limits<qint64>::max());
    // Dividing first keeps the test itself from overflowing: with 4096-byte blocks the limit is
    // 2^51 - 1 blocks, and 2^51 blocks would make 2^63, one too many.
    if (blockSize != 0 && blocks > largest / blockSize)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(blocks * blockSize);
}

} // namespace

VolumeCapacity VolumeCapacity::of(const FilePath& path)
{
    struct statvfs info;
    if (path.isEmpty() || ::statvfs(path.c_str(), &info) != 0)
        return {};
    VolumeCapacity capacity;
    capacity.freeBytes = bytes(info.f_bavail, info.f_frsize);
    capacity.totalBytes = bytes(info.f_blocks, info.f_frsize);
    const QString label = QStorageInfo(path.toString()).name();
    if (!label.isEmpty())
        capacity.volumeName = label;
    return capacity;
}
