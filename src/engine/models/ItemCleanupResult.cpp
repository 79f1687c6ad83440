/*
 * Totals a clean-up in one pass, where an unsuccessful result adds nothing even if its bytesFreed
 * is set.
 */
#include "ItemCleanupResult.h"

#include "engine/util/SaturatingMath.h"

qint64 successfulBytesFreed(const QList<ItemCleanupResult>& results)
{
    qint64 total = 0;
    for (const ItemCleanupResult& result : results) {
        if (result.status.isSuccess())
            total = SaturatingMath::add(total, result.bytesFreed);
    }
    return total;
}
