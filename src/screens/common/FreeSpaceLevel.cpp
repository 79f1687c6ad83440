/*
 * Grades the free share of a disk, testing from the lowest share up.
 */
#include "FreeSpaceLevel.h"

FreeSpaceLevel FreeSpaceLevel::of(qint64 freeBytes, qint64 totalBytes)
{
    // Tested first, so the division never meets a zero total.
    if (totalBytes < 1)
        return {Kind::unavailable, QStringLiteral("Storage size unavailable."), KVStatusPill::Tone::danger};
    const double share = double(freeBytes) / double(totalBytes);
    if (share < 0.1)
        return {Kind::almostFull, QStringLiteral("Your disk is almost full."), KVStatusPill::Tone::danger};
    // 10 of 100 bytes free lands here, and so does 30.
    if (share <= 0.3)
        return {Kind::runningLow, QStringLiteral("Running a bit low."), KVStatusPill::Tone::warning};
    return {Kind::plenty, QStringLiteral("Plenty of room."), KVStatusPill::Tone::safe};
}
