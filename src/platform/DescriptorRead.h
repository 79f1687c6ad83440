#pragma once

#include <QByteArray>

// Reading an open file into memory, through interruptions, with a cap.
namespace DescriptorRead {

enum class From {
    // Where the descriptor stands (successive calls read on).
    current,
    // The file's start, whatever the descriptor's position (pread: a kernel
    // counter file read again each time).
    start,
};

// Appends to `out` until it holds `limit` bytes or the file ends: false, with
// errno set, when a read failed.
bool upTo(int fd, qint64 limit, QByteArray& out, From from = From::current);

} // namespace DescriptorRead
