/*
 * Reads a small file whole or says why not, and compares two files by content or by identity.
 * read() checks the entry by path first, then checks the opened descriptor again, because the
 * entry may be replaced between the two steps. The helpers above it build the refusals, each
 * starting from a fresh result so that no partial content goes out with one.
 */
#include "BoundedFileRead.h"

#include "platform/DescriptorRead.h"
#include "platform/FileDescriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// O_NONBLOCK keeps the open from waiting on a pipe without a writer, O_NOFOLLOW makes it fail on a
// link, and O_NOCTTY keeps a terminal from becoming the controlling one.
constexpr int openFlags = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;

BoundedFileRead unusable(const QString& reason, int errorNumber = 0)
{
    BoundedFileRead result;
    result.outcome = BoundedFileRead::Outcome::unusable;
    result.reason = reason;
    result.errorNumber = errorNumber;
    return result;
}

BoundedFileRead larger(qint64 bound)
{
    BoundedFileRead result = unusable(QStringLiteral("is larger than %1 bytes").arg(bound));
    result.tooLarge = true;
    return result;
}

BoundedFileRead failed(int errorNumber)
{
    return unusable(QStringLiteral("could not be read (%1)").arg(QString::fromLocal8Bit(std::strerror(errorNumber))),
                    errorNumber);
}

// Expects a mode already known not to be a regular file: whatever matches no test is called a
// device.
QString kindOf(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("is a link to something that is not a file");
    if (S_ISDIR(mode))
        return QStringLiteral("is a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("is a pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("is a socket");
    return QStringLiteral("is a device");
}

BoundedFileRead notAFile(mode_t mode)
{
    BoundedFileRead result = unusable(kindOf(mode));
    result.entryType = mode & S_IFMT;
    return result;
}

} // namespace

BoundedFileRead BoundedFileRead::read(const FilePath& path, qint64 bound)
{
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0)
        return errno == ENOENT ? BoundedFileRead() : failed(errno);
    if (!S_ISREG(entry.st_mode))
        return notAFile(entry.st_mode);
    if (entry.st_size > bound)
        return larger(bound);
    // The entry may have vanished since lstat(), so ENOENT here still counts as missing and not as
    // an error.
    FileDescriptor file(::open(path.c_str(), openFlags));
    if (!file.isValid())
        return errno == ENOENT ? BoundedFileRead() : failed(errno);
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0)
        return failed(errno);
    if (!S_ISREG(opened.st_mode))
        return notAFile(opened.st_mode);
    BoundedFileRead result;
    // One byte past the bound tells a file that grew meanwhile.
    if (!DescriptorRead::upTo(file.get(), bound + 1, result.content))
        return failed(errno);
    // With a bound of 100, up to 101 bytes are asked for; holding 101 means the file grew after
    // its size was checked.
    if (result.content.size() > bound)
        return larger(bound);
    result.outcome = Outcome::read;
    result.permissions = opened.st_mode & 07777;
    return result;
}

bool BoundedFileRead::sameContent(const FilePath& a, const FilePath& b)
{
    FileDescriptor first(::open(a.c_str(), openFlags));
    FileDescriptor second(::open(b.c_str(), openFlags));
    struct stat one {};
    struct stat two {};
    if (!first.isValid() || !second.isValid() || ::fstat(first.get(), &one) != 0 || ::fstat(second.get(), &two) != 0
        || !S_ISREG(one.st_mode) || !S_ISREG(two.st_mode) || one.st_size != two.st_size)
        return false;
    // Two equal files of 70000 bytes are compared as pieces of 65536 and 4464, then as two empty
    // ones that end the loop.
    constexpr qint64 piece = 65536;
    for (;;) {
        QByteArray left;
        QByteArray right;
        if (!DescriptorRead::upTo(first.get(), piece, left) || !DescriptorRead::upTo(second.get(), piece, right)
            || left != right)
            return false;
        // The pieces are equal at this point, so an empty left one means both files ended
        // together.
        if (left.isEmpty())
            return true;
    }
}

// Inode numbers are unique only within one file system, hence the device check. Two hard links to
// one file also count as the same entry.
bool BoundedFileRead::sameEntry(const FilePath& a, const FilePath& b)
{
    struct stat one {};
    struct stat two {};
    return ::lstat(a.c_str(), &one) == 0 && ::lstat(b.c_str(), &two) == 0 && one.st_dev == two.st_dev
           && one.st_ino == two.st_ino;
}
