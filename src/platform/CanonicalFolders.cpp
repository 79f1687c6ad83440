#include "CanonicalFolders.h"

#include <cerrno>
#include <sys/stat.h>

namespace {
// Enough for the folders of one walk that are still being listed; past it the
// folders seen so far are forgotten and resolved again when met.
constexpr qsizetype maximumFolders = 4096;
}

FilePath CanonicalFolders::canonical(const FilePath& path)
{
    const FilePath standard = path.standardized();
    const QByteArray name = standard.lastComponent();
    if (!standard.isAbsolute() || name.isEmpty())
        return standard.canonical();
    struct stat facts {};
    if (::lstat(standard.c_str(), &facts) == 0) {
        if (S_ISLNK(facts.st_mode))
            return standard.canonical();
    } else if (errno != ENOENT && errno != ENOTDIR) {
        return standard.canonical();
    }
    // The entry is no link (or is missing, and is then kept as it is after
    // its resolved folder, as canonical() keeps it).
    return canonicalFolder(standard.parent()).appending(QByteArrayView(name));
}

FilePath CanonicalFolders::canonicalFolder(const FilePath& folder)
{
    if (const auto known = folders.constFind(folder); known != folders.cend())
        return known.value();
    if (folders.size() >= maximumFolders)
        folders.clear();
    const FilePath resolved = folder.canonical();
    folders.insert(folder, resolved);
    return resolved;
}
