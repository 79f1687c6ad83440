/*
 * Implements the file operations over the real disk, passing trashing to Trash and removal to
 * ItemRemoval, and hands out one shared const instance.
 */
#include "FileManager.h"

#include "platform/ItemRemoval.h"
#include "platform/Trash.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

class SystemFileManager final : public FileManager {
public:
    bool fileExists(const FilePath& path) const override
    {
        struct stat info;
        return !path.isEmpty() && ::stat(path.c_str(), &info) == 0;
    }
    std::variant<FilePath, PlatformError> trashItem(const FilePath& path) const override
    {
        return trash.moveToTrash(path);
    }
    std::optional<PlatformError> removeItem(const FilePath& path) const override { return ItemRemoval::remove(path); }
    std::optional<PlatformError> folderWriteError(const FilePath& path) const override
    {
        // The volume is asked about through the parent folder, so the item need not exist. A
        // failing statvfs() gives no error here, since it does not show the volume to be
        // read-only.
        struct statvfs volume {};
        if (::statvfs(path.standardized().parent().c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY))
            return PlatformError::posix(EROFS);
        return std::nullopt;
    }

private:
    Trash trash;
};

} // namespace

const FileManager& FileManager::defaultManager()
{
    static const SystemFileManager manager;
    return manager;
}
