#pragma once

#include "engine/models/CleanItem.h"
#include "engine/models/CleanupItemStatus.h"

#include <QList>

// One processed item, its outcome and the bytes it freed (its recoverable
// size on success, 0 otherwise).
struct ItemCleanupResult {
    CleanItem item;
    CleanupItemStatus status;
    qint64 bytesFreed = 0;

    friend bool operator==(const ItemCleanupResult&, const ItemCleanupResult&) = default;
};

// Sum of bytesFreed over the successful results only, held within the qint64 range.
qint64 successfulBytesFreed(const QList<ItemCleanupResult>& results);
