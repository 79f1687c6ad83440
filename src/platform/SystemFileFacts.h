#pragma once

#include "FileFactsSource.h"

// File facts read with statx, links not followed. Every fact comes from one
// call per entry; an automount point is not triggered.
class SystemFileFacts : public FileFactsSource {
public:
    std::optional<FileFacts> facts(const FilePath& path) const override;
    std::optional<FileFacts> facts(const DirectoryEntry& entry) const override;
};
