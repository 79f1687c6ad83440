#pragma once

#include "platform/FilePath.h"

#include <QString>
#include <optional>

// How large the volume holding a path is and how much of it is free.
struct VolumeCapacity {
    // Space an unprivileged user may still fill (f_bavail × f_frsize).
    qint64 freeBytes = 0;
    // Size of the file system (f_blocks × f_frsize).
    qint64 totalBytes = 0;
    // The file system's label, when it has one.
    std::optional<QString> volumeName;

    // Reads the volume now; a volume that cannot be read reports zeros and no name.
    static VolumeCapacity of(const FilePath& path);

    friend bool operator==(const VolumeCapacity&, const VolumeCapacity&) = default;
};
