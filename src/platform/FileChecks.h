#pragma once

#include "FilePath.h"

// Questions about a path whose answer follows symbolic links.
namespace FileChecks {

// True when the entry at `path` exists and the current user may remove it:
// its folder is writable and searchable, and, in a folder with the sticky
// bit, the user owns the entry or the folder (or is the superuser).
bool isDeletable(const FilePath& path);

// True when the entry at `path` is itself a symbolic link (the one question
// here that does not follow it). False when nothing is there.
bool isSymbolicLink(const FilePath& path);

}
