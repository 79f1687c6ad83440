#pragma once

#include "platform/FilePath.h"
#include "platform/PlatformError.h"

#include <optional>

// Permanent removal of a file or a folder with everything in it.
namespace ItemRemoval {

// Removes the item at `path`. A symbolic link, at the top or anywhere inside,
// is removed itself and never followed; the walk goes from each folder's
// descriptor and does not enter another file system (a folder on another
// device stops it with EXDEV). Stops at the first error and returns it; what
// was removed until then stays removed.
std::optional<PlatformError> remove(const FilePath& path);

} // namespace ItemRemoval
