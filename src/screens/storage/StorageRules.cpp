/*
 * Turns storage figures into the captions, column choices and small selections a storage view
 * shows. The functions keep no state and take what they need, including the current time, as
 * arguments, so equal input gives equal decisions. Free-space readings arrive as doubles and pass
 * through wholeBytes() before they are formatted.
 */
#include "screens/storage/StorageRules.h"

#include "design/KVColor.h"
#include "engine/util/ByteFormatter.h"
#include "engine/util/DateHelpers.h"
#include "screens/common/ColumnGrid.h"
#include "screens/overview/OverviewRules.h"

#include <cmath>
#include <limits>

namespace StorageRules {

namespace {

// Whole bytes of a reading, the fraction dropped and held to the qint64 range.
qint64 wholeBytes(double value)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    const double truncated = std::trunc(value);
    // The bound lies just under the qint64 maximum of about 9.223e18, so no value beyond the range
    // gets to the cast.
    if (truncated >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    // One above the minimum, so that freeSpaceChange() can negate the result without overflow.
    if (truncated <= -9.2e18)
        return std::numeric_limits<qint64>::min() + 1;
    return qint64(truncated);
}

} // namespace

QString measuredStatus(const StorageData& data, const QDateTime& now)
{
    // A running measurement comes before an earlier finish time.
    if (data.isMeasuring)
        return QStringLiteral("Measuring folders\u2026");
    if (!data.measuredAt)
        return QStringLiteral("Not measured yet");
    return measuredText(*data.measuredAt, now);
}

QString measuredText(const QDateTime& measuredAt, const QDateTime& now)
{
    return QStringLiteral("Measured ") + DateHelpers::relativeAgeDescription(measuredAt, now);
}

int summaryColumns(double width)
{
    return ColumnGrid::columnsFor(width, 170, 3);
}

bool usesTwoColumns(double width)
{
    // The limit is inclusive: 640 gives two columns, 639 one.
    return width >= 640;
}

QString usedCaption(const DiskSpaceInfo& disk)
{
    return ByteFormatter::percent(OverviewRules::usedFraction(disk)) + QStringLiteral(" of the disk");
}

QString totalCaption(const DiskSpaceInfo& disk)
{
    return QStringLiteral("Capacity of ") + disk.volumeName.value_or(QStringLiteral("the home disk"));
}

QString skippedLine(int unreadableFolders)
{
    // Zero also yields a sentence, "0 folders were skipped", so a caller wanting no line then has
    // to check first.
    return QString::number(unreadableFolders)
           + (unreadableFolders == 1 ? QStringLiteral(" folder was") : QStringLiteral(" folders were"))
           + QStringLiteral(" skipped, so the totals above may be slightly low.");
}

QString protectedCaption(int protectedFolders)
{
    if (protectedFolders < 1)
        return QStringLiteral("Click a category for its largest items");
    return QString::number(protectedFolders) + QStringLiteral(" protected ")
           + (protectedFolders == 1 ? QStringLiteral("folder") : QStringLiteral("folders"))
           + QStringLiteral(" not included \u00b7 click a category for its largest items");
}

qint64 categoryBytes(const StorageComposition& composition, StorageCategory category)
{
    const QString id = category.rawValue();
    for (const StorageComposition::Row& row : composition.rows()) {
        if (row.id == id)
            return row.bytes;
    }
    // A category without a row gives the same 0 as an empty one.
    return 0;
}

QList<StorageComposition::Row> largestCategories(const StorageComposition& composition)
{
    // Takes the first three without sorting, so it relies on the order of categoryRows(); fewer
    // rows give a shorter list.
    return composition.categoryRows().mid(0, 3);
}

std::optional<FreeSpaceChange> freeSpaceChange(const QList<double>& readings)
{
    if (readings.size() < 2)
        return std::nullopt;
    const double first = readings.first();
    const double last = readings.last();
    // Subtracted before truncating: 10.2 to 12.1 gives 1, although the ends shown are 10 and 12.
    const qint64 change = wholeBytes(last - first);
    FreeSpaceChange result;
    // The sign is written apart from the amount: 500 to 300 gives -200, shown as a minus and the
    // format of 200. No change counts as a plus.
    result.value = (change < 0 ? QStringLiteral("\u2212") : QStringLiteral("+"))
                   + ByteFormatter::format(change < 0 ? -change : change);
    result.tint = change < 0 ? KVColor::warning : KVColor::safe;
    result.earliest = ByteFormatter::format(wholeBytes(first));
    result.latest = ByteFormatter::format(wholeBytes(last));
    result.readings = QString::number(readings.size());
    return result;
}

} // namespace StorageRules
