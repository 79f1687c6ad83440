#pragma once

#include "platform/FileManager.h"

#include <QHash>
#include <QList>
#include <QSet>

// A file manager over a set of paths that exist, with errors planted per
// path. It notes every call, so tests can see what was asked and moved.
class FakeFileManager : public FileManager {
public:
    bool fileExists(const FilePath& path) const override
    {
        asked.append(path);
        return existing.contains(path);
    }

    std::variant<FilePath, PlatformError> trashItem(const FilePath& path) const override
    {
        if (const auto error = trashErrors.constFind(path); error != trashErrors.cend())
            return *error;
        existing.remove(path);
        trashed.append(path);
        return FilePath("/trash/files/" + path.lastComponent());
    }

    std::optional<PlatformError> removeItem(const FilePath& path) const override
    {
        if (const auto error = removeErrors.constFind(path); error != removeErrors.cend())
            return *error;
        existing.remove(path);
        removed.append(path);
        return std::nullopt;
    }

    std::optional<PlatformError> folderWriteError(const FilePath& path) const override
    {
        return folderErrors.value(path.parent());
    }

    mutable QSet<FilePath> existing;
    QHash<FilePath, PlatformError> trashErrors;
    QHash<FilePath, PlatformError> removeErrors;
    // Per folder: the error of a file system that takes no change.
    QHash<FilePath, std::optional<PlatformError>> folderErrors;
    mutable QList<FilePath> asked;
    mutable QList<FilePath> trashed;
    mutable QList<FilePath> removed;
};
