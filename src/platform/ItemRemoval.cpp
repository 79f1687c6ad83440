/*
 * Deletes a tree depth first through descriptors: remove() opens the item's parent folder, then
 * removeEntry() and removeContents() call each other, one level down at a time. The parent's
 * device number is passed along unchanged, and a folder on another device ends the walk. Errors
 * travel back as errno values, 0 for success, and become a PlatformError only in remove().
 */
#include "ItemRemoval.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int removeEntry(int folder, const char* name, dev_t device);

// Removes everything inside the open folder `fd` (which it closes).
int removeContents(int fd, dev_t device)
{
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    int error = 0;
    for (;;) {
        // readdir() returns null both at the end and on failure; only errno, cleared before each
        // call, tells the two apart.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            error = errno;
            break;
        }
        const char* name = entry->d_name;
        if ((name[0] == '.' && name[1] == '\0') || (name[0] == '.' && name[1] == '.' && name[2] == '\0'))
            continue;
        if ((error = removeEntry(::dirfd(dir), name, device)) != 0)
            break;
    }
    ::closedir(dir);
    return error;
}

// Removes `name` inside `folder`: 0 or errno.
int removeEntry(int folder, const char* name, dev_t device)
{
    struct stat info;
    if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ::unlinkat(folder, name, 0) == 0 ? 0 : errno;
    if (info.st_dev != device)
        return EXDEV;
    // O_NOFOLLOW makes the open fail if the name has become a symbolic link since fstatat().
    const int fd = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || opened.st_dev != info.st_dev || opened.st_ino != info.st_ino) {
        // Swapped for another folder between the two looks: leave it alone.
        ::close(fd);
        return EAGAIN;
    }
    if (const int error = removeContents(fd, device))
        return error;
    return ::unlinkat(folder, name, AT_REMOVEDIR) == 0 ? 0 : errno;
}

} // namespace

namespace ItemRemoval {

std::optional<PlatformError> remove(const FilePath& path)
{
    const FilePath standard = path.standardized();
    const QByteArray name = standard.lastComponent();
    if (!standard.isAbsolute() || name.isEmpty())
        return PlatformError::posix(EINVAL);
    const int parent = ::open(standard.parent().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return PlatformError::posix(errno);
    struct stat parentInfo;
    // The device is the parent's, so a path that is itself the mount point of another file system
    // gives EXDEV.
    int error = ::fstat(parent, &parentInfo) == 0 ? removeEntry(parent, name.constData(), parentInfo.st_dev) : errno;
    ::close(parent);
    if (error != 0)
        return PlatformError::posix(error);
    return std::nullopt;
}

} // namespace ItemRemoval
