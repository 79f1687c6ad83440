#pragma once

#include "engine/models/CleanCategory.h"
#include "platform/FilePath.h"

#include <QString>
#include <optional>

// One report of a running scan.
struct ScanProgress {
    QString statusMessage;
    // Absent during the warm-up.
    std::optional<CleanCategory> currentCategory;
    qsizetype itemsFoundCount = 0;
    // Sum of the recoverable sizes found so far.
    qint64 bytesFoundCount = 0;
    // 0 to 1; absent when no fraction is known.
    std::optional<double> fractionCompleted;
    // The path being examined; absent in the scan's own reports.
    std::optional<FilePath> currentPath;

    friend bool operator==(const ScanProgress&, const ScanProgress&) = default;
};
