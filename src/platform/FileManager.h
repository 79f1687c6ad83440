#pragma once

#include "platform/FilePath.h"
#include "platform/PlatformError.h"

#include <optional>
#include <variant>

// The file operations that change what is on disk, behind an interface so
// tests can make them fail. Safe to use from any thread.
class FileManager {
public:
    virtual ~FileManager() = default;

    // True when something exists at the path. Symbolic links are followed,
    // so a link whose target is missing answers false.
    virtual bool fileExists(const FilePath& path) const = 0;
    // Moves the item to the user's Trash; its new location, or the error.
    virtual std::variant<FilePath, PlatformError> trashItem(const FilePath& path) const = 0;
    // Removes the item for good, a folder with everything in it; the error, if any.
    virtual std::optional<PlatformError> removeItem(const FilePath& path) const = 0;
    // Why the file system holding the item's folder takes no change at all:
    // EROFS when it is mounted read-only; nothing otherwise (the folder may
    // still refuse for other reasons, such as its permissions).
    virtual std::optional<PlatformError> folderWriteError(const FilePath& path) const = 0;

    // The machine's own: the freedesktop Trash and real removal.
    static const FileManager& defaultManager();
};
