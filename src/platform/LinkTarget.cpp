#include "LinkTarget.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace LinkTarget {
namespace {

constexpr int maximumLinks = 40;

// The target of the link at `link`, or its errno.
std::variant<QByteArray, int> readLink(const FilePath& link)
{
    QByteArray buffer(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), buffer.data(), size_t(buffer.size()));
        if (n < 0)
            return errno;
        if (n < buffer.size()) {
            buffer.truncate(n);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// `entry` with its folder written without links, "." or "..": the form a
// writer makes its new file beside and a user reads.
std::variant<FilePath, int> realFolder(const FilePath& entry)
{
    char resolved[PATH_MAX];
    if (!::realpath(entry.parent().c_str(), resolved))
        return errno;
    struct stat folder {};
    if (::stat(resolved, &folder) != 0)
        return errno;
    if (!S_ISDIR(folder.st_mode))
        return ENOTDIR;
    return FilePath(QByteArray(resolved)).appending(QByteArrayView(entry.lastComponent()));
}

} // namespace

std::variant<FilePath, int> resolve(const FilePath& path)
{
    struct stat entry {};
    // Nothing there, or nothing that can be looked at: no link to follow
    // (a writer meets the reason itself).
    if (::lstat(path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode))
        return path;
    FilePath current = path;
    for (int followed = 0; followed < maximumLinks; ++followed) {
        auto target = readLink(current);
        if (const int* error = std::get_if<int>(&target))
            return *error;
        const QByteArray& text = std::get<QByteArray>(target);
        if (text.isEmpty())
            return ENOENT;
        // Left for the kernel to resolve: ".." after a linked folder is
        // not the folder the text shows.
        current = text.startsWith('/') ? FilePath(text) : current.parent().appending(QByteArrayView(text));
        if (::lstat(current.c_str(), &entry) != 0) {
            if (errno != ENOENT)
                return errno;
            // Nothing there yet: made there, when its folder is there.
            auto folder = realFolder(current);
            if (const int* error = std::get_if<int>(&folder))
                return *error;
            return std::get<FilePath>(folder);
        }
        if (S_ISLNK(entry.st_mode))
            continue;
        if (S_ISREG(entry.st_mode))
            return realFolder(current);
        return path;
    }
    return ELOOP;
}

} // namespace LinkTarget
