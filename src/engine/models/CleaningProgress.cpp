/*
 * Looks up one item's result by scanning the results from the oldest on.
 */
#include "CleaningProgress.h"

std::optional<ItemCleanupResult> CleaningProgress::result(const QUuid& id) const
{
    for (const ItemCleanupResult& result : results) {
        if (result.item.id() == id)
            return result;
    }
    return std::nullopt;
}
