#pragma once

#include "measurement/LargeFile.h"

#include <QDateTime>
#include <QList>

// The outcome of a finished large-files scan.
struct LargeFilesResult {
    // Largest first.
    QList<LargeFile> files;
    // Folders the walk could not read, over all folders of the list.
    qsizetype unreadableFolders = 0;
    // When the walk finished (wall clock).
    QDateTime scannedAt;
    // Seconds from the start of the scan to its end.
    double duration = 0;

    friend bool operator==(const LargeFilesResult&, const LargeFilesResult&) = default;
};
