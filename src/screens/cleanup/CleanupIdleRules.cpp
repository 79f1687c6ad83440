/*
 * Turns the stored clean-up figures into display texts and tints for the History section. A
 * History is filled from the store in one step, and showsEmptyState and metrics then work on that
 * copy and on the `now` passed in, without going back to the store.
 */
#include "CleanupIdleRules.h"

#include "design/ColumnCount.h"
#include "design/KVColor.h"
#include "engine/stores/CleanupHistoryStore.h"
#include "engine/util/ByteFormatter.h"
#include "engine/util/DateHelpers.h"

#include <algorithm>

namespace CleanupIdleRules {

namespace {

QString age(const std::optional<QDateTime>& date, const QDateTime& now)
{
    // `now` is read only when there is a date, so metrics() can be called with an invalid
    // QDateTime for an empty history.
    return date ? DateHelpers::relativeAgeTitle(*date, now) : QStringLiteral("Never");
}

QString bytes(qint64 count)
{
    return count < 1 ? QStringLiteral("0 B") : ByteFormatter::format(count);
}

} // namespace

History History::from(const CleanupHistoryStore& store)
{
    return History{store.lastScanDate(), store.lastCleanableBytes(), store.lastCleanDate(),
                   store.totalReclaimedBytes()};
}

bool showsEmptyState(const History& history)
{
    return !history.lastScanDate && !history.lastCleanDate;
}

std::vector<Metric> metrics(const History& history, const QDateTime& now)
{
    // A missing figure and a stored 0 look different: nothing recorded gives a dash in the plain
    // text colour, 0 gives "0 B" in the safe tint. The total below has no missing state, so there
    // 0 keeps the plain colour.
    const std::optional<qint64>& found = history.lastCleanableBytes;
    return {
        {QStringLiteral("Last scan"), QStringLiteral("magnifyingglass"), age(history.lastScanDate, now),
         KVColor::textPrimary},
        {QStringLiteral("Found last time"), QStringLiteral("sparkles"), found ? bytes(*found) : QStringLiteral("—"),
         found ? KVColor::safe : KVColor::textPrimary},
        {QStringLiteral("Last cleaned"), QStringLiteral("trash"), age(history.lastCleanDate, now),
         KVColor::textPrimary},
        {QStringLiteral("Reclaimed in total"), QStringLiteral("checkmark.circle"), bytes(history.totalReclaimedBytes),
         history.totalReclaimedBytes < 1 ? KVColor::textPrimary : KVColor::safe},
    };
}

int metricColumns(double width)
{
    return std::max(1, columnCount({4, 2, 1}, width, 194));
}

} // namespace CleanupIdleRules
