#pragma once

#include "engine/scan/SharedFolderWalks.h"
#include "platform/Clock.h"
#include "platform/DirectoryWalker.h"
#include "platform/FileFactsSource.h"

#include <memory>

// What the scan rules read the disk and the time through. The defaults are
// the real file system and the machine's clocks; tests give their own. The
// shared walks, when a scan gives them, let the rules of that scan that
// walk the same folder list it once; without them each rule walks alone.
struct ScanEnvironment {
    std::shared_ptr<const DirectoryWalker> walker = DirectoryWalker::system();
    std::shared_ptr<const FileFactsSource> facts = FileFactsSource::system();
    const Clock* clock = &Clock::system();
    std::shared_ptr<SharedFolderWalks> sharedWalks;
};
