/*
 * Judges a folder by one lstat() of the path; an empty path or a failed call counts as not
 * private.
 */
#include "platform/PrivateFolder.h"

#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFolder {

bool isPrivate(const QByteArray& path)
{
    struct stat facts {};
    if (path.isEmpty() || ::lstat(path.constData(), &facts) != 0)
        return false;
    return S_ISDIR(facts.st_mode) && facts.st_uid == ::geteuid() && (facts.st_mode & 077) == 0;
}

} // namespace PrivateFolder
