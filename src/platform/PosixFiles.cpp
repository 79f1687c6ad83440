#include "PosixFiles.h"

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

int makeFolders(const QByteArray& path, mode_t mode)
{
    for (qsizetype i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/')
            continue;
        const QByteArray prefix = path.left(i);
        if (::mkdir(prefix.constData(), mode) != 0 && errno != EEXIST)
            return -1;
    }
    return 0;
}

}
