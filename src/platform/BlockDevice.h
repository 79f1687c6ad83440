#pragma once

#include "FilePath.h"

#include <QByteArray>
#include <optional>
#include <sys/types.h>

// What the kernel says about the disk that holds a file.
namespace BlockDevice {

// Where the facts are read; tests point them at a made-up tree.
struct Sources {
    QByteArray sysfs = "/sys";
    QByteArray mountInfo = "/proc/self/mountinfo";
};

// Whether the disk holding `path` spins (its queue/rotational is 1). A
// partition answers for its disk; a file system on no block device of its
// own (btrfs, for one) answers for the device its mount names. Absent when it
// cannot be told: no such path, no disk behind it (tmpfs, network), or a
// virtio disk, whose driver leaves the flag at "rotational" whatever the
// storage behind it is.
std::optional<bool> isRotational(const FilePath& path, const Sources& sources = {});

// The same for the disk or partition numbered `device`.
std::optional<bool> isRotationalDevice(dev_t device, const Sources& sources = {});

// The device path ("/dev/...") that the line of `mountInfo` (the text of
// /proc/self/mountinfo) for file system `fileSystem` names as its source;
// empty when there is none.
QByteArray mountSource(dev_t fileSystem, const QByteArray& mountInfo);

}
