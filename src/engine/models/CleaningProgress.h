#pragma once

#include "engine/models/CleanCategory.h"
#include "engine/models/CleanItem.h"
#include "engine/models/ItemCleanupResult.h"

#include <QList>
#include <QUuid>
#include <optional>

// A clean-up run under way: the items to clean in order, and one result per
// item processed so far, in arrival order.
struct CleaningProgress {
    QList<CleanItem> plan;
    QList<ItemCleanupResult> results;

    qsizetype completedCount() const { return results.size(); }
    qsizetype totalCount() const { return plan.size(); }
    // Bytes freed by the successful results.
    qint64 bytesFreed() const { return successfulBytesFreed(results); }
    // The first result whose item has `id`.
    std::optional<ItemCleanupResult> result(const QUuid& id) const;
    QList<CleanItem> plannedItems(CleanCategory category) const { return itemsOfCategory(plan, category); }
    // The categories with at least one planned item, each once, in category order.
    QList<CleanCategory> activeCategories() const { return categoriesPresent(plan); }

    friend bool operator==(const CleaningProgress&, const CleaningProgress&) = default;
};
