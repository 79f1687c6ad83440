#pragma once

#include "platform/FilePath.h"

// One report of a running large-files scan.
struct LargeFilesProgress {
    // The folder of the scan's list being walked.
    FilePath location;
    // Files found so far in this scan, over all folders walked so far.
    qsizetype foundCount = 0;
    qint64 foundBytes = 0;

    friend bool operator==(const LargeFilesProgress&, const LargeFilesProgress&) = default;
};
