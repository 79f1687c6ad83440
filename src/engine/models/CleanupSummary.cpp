/*
 * Counts a run's results by status, walking the list afresh on each call. A result has one status,
 * so the three counts add up to the number of results.
 */
#include "CleanupSummary.h"

#include <algorithm>

qsizetype CleanupSummary::successfulCount() const
{
    return std::count_if(results.begin(), results.end(),
                         [](const ItemCleanupResult& r) { return r.status.isSuccess(); });
}

qsizetype CleanupSummary::failureCount() const
{
    return std::count_if(results.begin(), results.end(),
                         [](const ItemCleanupResult& r) { return r.status.isFailure(); });
}

qsizetype CleanupSummary::skippedCount() const
{
    return std::count_if(results.begin(), results.end(),
                         [](const ItemCleanupResult& r) { return r.status.isSkipped(); });
}
