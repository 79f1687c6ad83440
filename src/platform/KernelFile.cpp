/*
 * read() opens the file on first use and keeps the descriptor; a failed read drops it along with
 * the bytes gathered so far, so no partial text is returned.
 */
#include "platform/KernelFile.h"

#include "platform/DescriptorRead.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

int openKernelFile(const FilePath& path)
{
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

} // namespace

KernelFile::KernelFile(FilePath path) : filePath(std::move(path)) {}

QByteArray KernelFile::read(qsizetype cap)
{
    // A failed open leaves an invalid descriptor behind, so the next call tries again.
    if (!descriptor || !descriptor->isValid())
        descriptor.emplace(openKernelFile(filePath));
    QByteArray bytes;
    if (!descriptor->isValid())
        return bytes;
    if (!DescriptorRead::upTo(descriptor->get(), cap, bytes, DescriptorRead::From::start)) {
        descriptor.reset();
        bytes.clear();
    }
    return bytes;
}
