#pragma once

#include "platform/FilePath.h"

#include <QHash>

// FilePath::canonical() for many paths that share folders, as a walk meets
// them: each folder is resolved once, and a path whose own entry is not a
// link is its folder's canonical form followed by its name (one lstat instead
// of a readlink for every component). The answers are those of canonical()
// as long as no folder already resolved is renamed or replaced by a link;
// one resolver therefore serves one walk, on one thread, and never a check
// made right before a file is removed.
class CanonicalFolders {
public:
    FilePath canonical(const FilePath& path);
    // The canonical form of `folder`, resolved once and then kept: a walk
    // asks it for the folder of each entry it lists.
    FilePath canonicalFolder(const FilePath& folder);

private:
    QHash<FilePath, FilePath> folders;
};
