#pragma once

#include "FilePath.h"

// Questions about a path whose answer follows symbolic links.
namespace FileChecks {

// True when the entry at `path` exists and the current user may remove it:
// its folder is writable and searchable, and, in a folder with the sticky
// bit, the user owns the entry or the folder (or is the superuser).
bool isDeletable(const FilePath& path);

}
