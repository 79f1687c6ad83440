#pragma once

#include "FilePath.h"

// One entry met by a directory walk. `folderDescriptor` is the open folder
// that holds the entry; it stays valid only while the walk visits the entry,
// so facts about the entry are read relative to it rather than by path.
struct DirectoryEntry {
    // The entry's type as the folder listing gives it, links not followed.
    enum class Kind { regularFile, directory, symbolicLink, other };

    FilePath path;   // the walk's start followed by the names below it
    QByteArray name; // the last component
    Kind kind = Kind::other;
    int depth = 1; // 1 for the entries of the start folder itself
    int folderDescriptor = -1;
};
