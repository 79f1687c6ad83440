/*
 * Gathers a descriptor's bytes in pieces of at most 64 KiB until the cap, the end of the file or
 * an error.
 */
#include "platform/DescriptorRead.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace DescriptorRead {

bool upTo(int fd, qint64 limit, QByteArray& out, From from)
{
    char buffer[65536];
    // Counts only this call's bytes, so pread starts at offset 0 even when `out` already holds
    // content.
    off_t at = 0;
    while (out.size() < limit) {
        const size_t wanted = size_t(std::min<qint64>(qint64(sizeof buffer), limit - out.size()));
        const ssize_t n = from == From::start ? ::pread(fd, buffer, wanted, at) : ::read(fd, buffer, wanted);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        out.append(buffer, n);
        at += n;
    }
    return true;
}

} // namespace DescriptorRead
