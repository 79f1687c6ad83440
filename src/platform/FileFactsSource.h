#pragma once

#include "DirectoryEntry.h"
#include "FileFacts.h"
#include "FilePath.h"

#include <memory>
#include <optional>

// Where the facts about files come from. The system source asks the kernel;
// tests put a source in front of it that reports any sizes and dates.
class FileFactsSource {
public:
    virtual ~FileFactsSource() = default;

    // The facts of the entry at `path` itself (a symbolic link is not
    // followed); none when they cannot be read.
    virtual std::optional<FileFacts> facts(const FilePath& path) const = 0;
    // The facts of an entry met by a walk, read relative to its open folder.
    virtual std::optional<FileFacts> facts(const DirectoryEntry& entry) const = 0;

    // The kernel's facts, shared by everything that does not inject its own.
    static std::shared_ptr<const FileFactsSource> system();
};
