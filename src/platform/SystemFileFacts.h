#pragma once

#include "FileFactsSource.h"

// File facts read as every walk reads them (WalkRules::readFacts): one statx
// per entry, links not followed, no automount triggered.
class SystemFileFacts : public FileFactsSource {
public:
    std::optional<FileFacts> facts(const FilePath& path) const override;
    std::optional<FileFacts> facts(const DirectoryEntry& entry) const override;
};
