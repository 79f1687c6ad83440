#pragma once

#include "engine/models/CleanItem.h"
#include "engine/models/CleanupSummary.h"
#include "engine/models/DiskSpaceServiceProtocol.h"
#include "engine/models/ItemCleanupResult.h"

#include <QList>
#include <functional>

// Carries out a confirmed clean-up of the selected items.
class CleanerServiceProtocol {
public:
    // Called right after each item with its result, the number of results so
    // far (1 for the first) and the number of planned items.
    using ProgressCallback = std::function<void(const ItemCleanupResult& result, qsizetype completed, qsizetype total)>;

    virtual ~CleanerServiceProtocol() = default;

    // Cleans the selected ones of `items`, in their order, and returns one
    // result per selected item with the free space read before and after.
    // Never fails as a whole and cannot be cancelled: every planned item ends
    // as a success, a skip or a failure. Blocks until done and calls
    // `progress` on the calling thread.
    virtual CleanupSummary clean(const QList<CleanItem>& items, const DiskSpaceServiceProtocol& diskSpace,
                                 const ProgressCallback& progress = {}) const = 0;
};
