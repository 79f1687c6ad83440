#include "PosixFiles.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace PosixFiles {

bool writeAll(int fd, QByteArrayView bytes, const WriteCall& write)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const char* from = bytes.data() + written;
        const size_t count = size_t(bytes.size() - written);
        const ssize_t n = write ? write(fd, from, count) : ::write(fd, from, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        written += n;
    }
    return true;
}

int makeFolders(const QByteArray& path, mode_t mode, const MakeFolderCall& make)
{
    // The longest part of the path that is there already: a folder made
    // again only fails (EEXIST), and the folder is nearly always there. A
    // part that cannot be looked at (no permission) leaves every folder to
    // be made, as the calls then answer.
    qsizetype there = path.size();
    struct stat info {};
    while (there > 0 && ::stat(path.left(there).constData(), &info) != 0)
        there = errno == ENOENT ? path.lastIndexOf('/', there - 1) : 0;
    for (qsizetype i = std::max<qsizetype>(there, 0) + 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/')
            continue;
        const QByteArray prefix = path.left(i);
        const int made = make ? make(prefix.constData(), mode) : ::mkdir(prefix.constData(), mode);
        if (made != 0 && errno != EEXIST)
            return -1;
    }
    return 0;
}

}
