#pragma once

#include "platform/FileDescriptor.h"
#include "platform/FilePath.h"

#include <QByteArray>

#include <optional>

// A small file the kernel writes anew for every read (/proc/stat, a disk's
// stat in sysfs), opened once and read from its start each time it is asked
// for, so that a reading once a second costs one read and no open or close.
// The kernel reports a size of 0 for these, so each is read to its end, up to
// a cap.
class KernelFile {
public:
    explicit KernelFile(FilePath path);

    // The whole text, or nothing when the file cannot be opened or read (a
    // disk that went away). A failed read closes the file; the next one opens
    // it again.
    QByteArray read(qsizetype cap = 256 * 1024);

private:
    FilePath filePath;
    // Open while reads succeed.
    std::optional<FileDescriptor> descriptor;
};
