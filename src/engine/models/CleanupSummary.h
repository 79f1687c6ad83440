#pragma once

#include "engine/models/ItemCleanupResult.h"

#include <QList>

// What a clean-up run returns: one result per planned item in cleaning order,
// and the volume's free bytes just before the first and just after the last
// item. The bytes freed are the items' own sizes, not the change in free space.
struct CleanupSummary {
    QList<ItemCleanupResult> results;
    qint64 diskFreeBefore = 0;
    qint64 diskFreeAfter = 0;

    qint64 totalBytesFreed() const { return successfulBytesFreed(results); }
    qsizetype successfulCount() const;
    qsizetype failureCount() const;
    qsizetype skippedCount() const;

    friend bool operator==(const CleanupSummary&, const CleanupSummary&) = default;
};
