#pragma once

#include "platform/FilePath.h"

#include <QString>
#include <optional>

// A regular file a rule walk has listed, as the rule's tests see it: its
// path, and its extension lower-cased the first time a test asks for it,
// so one file's tests share that work.
class ListedFile {
public:
    explicit ListedFile(const FilePath& listedPath) : path_(listedPath) {}

    const FilePath& path() const { return path_; }
    const QString& lowercasedExtension() const
    {
        if (!extension)
            extension = path_.lowercasedExtension();
        return *extension;
    }

private:
    const FilePath& path_;
    mutable std::optional<QString> extension;
};
