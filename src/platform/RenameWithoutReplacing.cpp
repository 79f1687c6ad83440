#include "RenameWithoutReplacing.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace RenameWithoutReplacing {

int rename(int fromDirectory, const char* from, int toDirectory, const char* to)
{
    if (::renameat2(fromDirectory, from, toDirectory, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return -1;
    // File systems without RENAME_NOREPLACE answer EINVAL (so does a folder
    // moved into itself, which the plain rename then refuses the same way).
    struct stat existing;
    if (::fstatat(toDirectory, to, &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    if (errno != ENOENT)
        return -1;
    return ::renameat(fromDirectory, from, toDirectory, to);
}

} // namespace RenameWithoutReplacing
