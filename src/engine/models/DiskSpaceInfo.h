#pragma once

#include <QString>
#include <optional>

// One reading of a volume's size and free space.
struct DiskSpaceInfo {
    // Space still available to the user, in bytes.
    qint64 freeBytes = 0;
    // Capacity of the volume in bytes; 0 when the system gives none.
    qint64 totalBytes = 0;
    // The volume's name, when the system gives one.
    std::optional<QString> volumeName;

    // total − free, and 0 when that is not positive.
    qint64 usedBytes() const { return totalBytes > freeBytes ? totalBytes - freeBytes : 0; }

    friend bool operator==(const DiskSpaceInfo&, const DiskSpaceInfo&) = default;
};
