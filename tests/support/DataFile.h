#pragma once

#include "TempDir.h"

#include <QByteArray>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Files holding real data, so their allocated size is not near zero as a
// sparse file's is.
namespace DataFile {

// Creates the parent folders and a file of `size` bytes of data; returns its path.
inline QByteArray make(const TempDir& dir, const QByteArray& relative, qint64 size)
{
    const QByteArray path = dir.makeFile(relative, 0);
    const int fd = ::open(path.constData(), O_WRONLY | O_TRUNC);
    if (fd >= 0) {
        const QByteArray block(4096, 'k');
        for (qint64 left = size; left > 0;) {
            const qint64 chunk = std::min<qint64>(left, block.size());
            if (::write(fd, block.constData(), size_t(chunk)) != chunk)
                break;
            left -= chunk;
        }
        ::close(fd);
    }
    return path;
}

// Creates the parent folders and a file holding `contents`; returns its path.
inline QByteArray write(const TempDir& dir, const QByteArray& relative, const QByteArray& contents)
{
    const QByteArray path = dir.makeFile(relative, 0);
    const int fd = ::open(path.constData(), O_WRONLY | O_TRUNC);
    if (fd >= 0) {
        if (::write(fd, contents.constData(), size_t(contents.size())) != contents.size())
            ::ftruncate(fd, 0); // a short write leaves nothing rather than half the text
        ::close(fd);
    }
    return path;
}

// The space `path` takes on disk (blocks × 512), link not followed; 0 when unreadable.
inline qint64 allocatedBytes(const QByteArray& path)
{
    struct stat facts {};
    if (::lstat(path.constData(), &facts) != 0)
        return 0;
    return qint64(facts.st_blocks) * 512;
}

} // namespace DataFile
