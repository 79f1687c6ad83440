#pragma once

#include "platform/Clock.h"
#include "platform/DirectoryWalker.h"
#include "platform/FileFactsSource.h"

#include <memory>

// What the scan rules read the disk and the time through. The defaults are
// the real file system and the machine's clocks; tests give their own.
struct ScanEnvironment {
    std::shared_ptr<const DirectoryWalker> walker = DirectoryWalker::system();
    std::shared_ptr<const FileFactsSource> facts = FileFactsSource::system();
    const Clock* clock = &Clock::system();
};
