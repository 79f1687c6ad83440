#pragma once

#include <QByteArray>
#include <fcntl.h>
#include <unistd.h>

// Gives the file at `path` `size` bytes of real disk blocks (a sparse file
// would count as empty wherever allocated sizes are measured).
inline bool allocateFile(const QByteArray& path, qint64 size)
{
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
    if (fd < 0)
        return false;
    const bool allocated = ::posix_fallocate(fd, 0, size) == 0;
    ::close(fd);
    return allocated;
}
