#pragma once

#include <QString>
#include <limits>
#include <optional>

// One reading of a volume's size and free space.
struct DiskSpaceInfo {
    // Space still available to the user, in bytes.
    qint64 freeBytes = 0;
    // Capacity of the volume in bytes; 0 when the system gives none.
    qint64 totalBytes = 0;
    // The volume's name, when the system gives one.
    std::optional<QString> volumeName;

    // total − free, and 0 when that is not positive; a difference past the
    // qint64 range (a negative free figure) stops at its largest value.
    qint64 usedBytes() const
    {
        if (totalBytes <= freeBytes)
            return 0;
        qint64 used = 0;
        return __builtin_sub_overflow(totalBytes, freeBytes, &used) ? std::numeric_limits<qint64>::max() : used;
    }

    friend bool operator==(const DiskSpaceInfo&, const DiskSpaceInfo&) = default;
};
