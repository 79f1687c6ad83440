#pragma once

// rename(2) that never replaces what is already at the target: renameat2
// with RENAME_NOREPLACE, and on file systems without that flag a check for
// the target followed by a plain rename. 0, or -1 with errno set (EEXIST when
// the target exists).
namespace RenameWithoutReplacing {

int rename(int fromDirectory, const char* from, int toDirectory, const char* to);

} // namespace RenameWithoutReplacing
