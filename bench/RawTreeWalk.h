#pragma once

#include "platform/FilePath.h"

#include <QtGlobal>

// The least a walk that sums a tree must do, for scale beside Kuvro's own
// walks: `threads` threads share one stack of folders, list each with
// getdents64 and read every entry with statx (links not followed), entering
// folders on the same file system. No visitor, no paths kept past their
// folder, no error reports.
namespace RawTreeWalk {

struct Totals {
    qint64 files = 0;          // regular files
    qint64 folders = 0;        // folders read, the root included
    qint64 allocatedBytes = 0; // blocks × 512 of the regular files
};

Totals run(const FilePath& root, int threads);

}
