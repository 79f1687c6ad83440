#include "platform/KernelFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

int openKernelFile(const FilePath& path)
{
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

// Everything from the start of `fd`; false when a read failed.
bool readFromStart(int fd, qsizetype cap, QByteArray& bytes)
{
    char buffer[8192];
    off_t at = 0;
    while (bytes.size() < cap) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        bytes.append(buffer, got);
        at += got;
    }
    return true;
}

} // namespace

KernelFile::KernelFile(FilePath path) : filePath(std::move(path)) {}

QByteArray KernelFile::read(qsizetype cap)
{
    if (!descriptor || !descriptor->isValid())
        descriptor.emplace(openKernelFile(filePath));
    QByteArray bytes;
    if (!descriptor->isValid())
        return bytes;
    if (!readFromStart(descriptor->get(), cap, bytes)) {
        descriptor.reset();
        bytes.clear();
    }
    return bytes;
}
