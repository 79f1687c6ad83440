#pragma once

#include "platform/FilePath.h"

#include <variant>

// Where a file that may be a symbolic link (a dotfile manager's) is really
// kept, for a writer that replaces it whole: the links at `path` are followed
// (relative ones from their own folder, at most 40 in a row) to the entry
// they lead to.
//
//  - `path` is no link, is missing or cannot be looked at: `path` itself.
//  - The links end at a regular file, or at nothing in an existing folder:
//    that entry, to be replaced (or made) in its own folder; the links stay.
//  - The links end at something else (a device, a pipe, a folder): `path`
//    itself, so the link is what a writer keeps aside and replaces.
//  - The links cannot be followed (a loop, a folder that is missing or may
//    not be searched): the errno value (ELOOP, ENOENT, EACCES...).
namespace LinkTarget {

std::variant<FilePath, int> resolve(const FilePath& path);

} // namespace LinkTarget
