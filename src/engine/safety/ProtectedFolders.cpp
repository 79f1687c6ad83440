/*
 * Resolves the protected folders once, so that holds() compares canonical paths with canonical
 * paths.
 */
#include "ProtectedFolders.h"

#include "engine/safety/ProtectedPaths.h"

#include <algorithm>

ProtectedFolders::ProtectedFolders(const FilePath& homeDirectory)
    : folders_(ProtectedPaths::userProtectedPaths(homeDirectory))
{
    for (Folder& folder : folders_)
        folder.path = folder.path.canonical();
}

bool ProtectedFolders::holds(const FilePath& canonicalPath, std::optional<StandardFolders::Kind> opened) const
{
    return std::any_of(folders_.cbegin(), folders_.cend(), [&](const Folder& folder) {
        // Without the test of opened, an absent kind would equal an absent opened and the Library
        // and key folders would not count.
        return !(opened && folder.kind == opened) && canonicalPath.isInside(folder.path);
    });
}
