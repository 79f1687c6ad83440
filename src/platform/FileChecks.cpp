/*
 * Judges a path by the metadata of its entry and folder; the entry is read with lstat(), so a link
 * is judged as itself.
 */
#include "FileChecks.h"

#include <sys/stat.h>
#include <unistd.h>

namespace FileChecks {

bool isDeletable(const FilePath& path)
{
    const FilePath standard = path.standardized();
    if (standard.isEmpty() || standard.native() == "/")
        return false;
    struct stat entry {};
    if (::lstat(standard.c_str(), &entry) != 0)
        return false;
    // Removing an entry changes its folder, so the entry's own permission bits play no part.
    const FilePath folder = standard.parent();
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return false;
    struct stat folderStatus {};
    if (::stat(folder.c_str(), &folderStatus) != 0)
        return false;
    if (folderStatus.st_mode & S_ISVTX) {
        const uid_t user = ::geteuid();
        return user == 0 || entry.st_uid == user || folderStatus.st_uid == user;
    }
    return true;
}

bool isSymbolicLink(const FilePath& path)
{
    struct stat entry {};
    // standardized() drops a trailing slash, which would make lstat() follow the link.
    return ::lstat(path.standardized().c_str(), &entry) == 0 && S_ISLNK(entry.st_mode);
}

}
