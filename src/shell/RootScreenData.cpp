/*
 * Turns what the system monitor and the stores hold into plain values for the overview and storage
 * screens. overviewData() and storageData() read the AppEnvironment and pass its parts to the
 * smaller functions, which depend on their arguments alone. The time is handed in as `now`, so the
 * ages in one set of data are worked out against the same moment.
 */
#include "shell/RootScreenData.h"

#include "engine/util/ByteFormatter.h"
#include "engine/util/DateHelpers.h"
#include "engine/util/SaturatingMath.h"
#include "screens/storage/StorageRules.h"
#include "shell/AppEnvironment.h"

#include <algorithm>
#include <limits>

namespace RootScreenData {

namespace {

// Only the Measuring phase carries a category; in each other phase the result is absent.
std::optional<StorageCategory> measuringCategory(const StorageBreakdownStore::Phase& phase)
{
    if (const auto* measuring = std::get_if<StorageBreakdownStore::Measuring>(&phase))
        return measuring->category;
    return std::nullopt;
}

// A folder count as the screen's int: past its range it shows its largest value.
int clampedCount(qint64 count)
{
    // The clamp is done in 64 bits, before the narrowing: 3,000,000,000 becomes 2,147,483,647, and
    // a negative count becomes 0.
    return int(std::clamp<qint64>(count, 0, std::numeric_limits<int>::max()));
}

} // namespace

StorageComposition storageComposition(const DiskSpaceInfo& diskSpace, const StorageBreakdownStore::Phase& phase,
                                      const std::map<StorageCategory, qint64>& sizes,
                                      const std::set<StorageCategory>& completed)
{
    return StorageComposition(diskSpace, sizes, completed, measuringCategory(phase));
}

// One value per snapshot, in the order given. A double holds whole byte counts exactly up to 2^53,
// about 9 million GB.
QList<double> freeSpaceHistory(const QList<StorageSnapshot>& snapshots)
{
    QList<double> values;
    values.reserve(snapshots.size());
    for (const StorageSnapshot& snapshot : snapshots)
        values.append(double(snapshot.freeBytes));
    return values;
}

// The phase decides first: a running measurement names its category, whatever `measuredAt` holds.
// In the Idle phase the user is told how to measure, unless measuring at launch is switched on.
// Only the remaining phases show when the sizes were measured, and nothing if that time is absent.
std::optional<QString> breakdownNote(const StorageBreakdownStore::Phase& phase, bool measuresStorageAtLaunch,
                                     const std::optional<QDateTime>& measuredAt, const QDateTime& now)
{
    if (const auto category = measuringCategory(phase))
        return QStringLiteral("Measuring %1…").arg(category->title());
    if (std::holds_alternative<StorageBreakdownStore::Idle>(phase)) {
        if (measuresStorageAtLaunch)
            return std::nullopt;
        return QStringLiteral("Open Storage and press Refresh to measure categories");
    }
    if (!measuredAt)
        return std::nullopt;
    return StorageRules::measuredText(*measuredAt, now);
}

// The two halves are independent: a clean without a recorded scan gives "Last scan: Never   Last
// cleaned: …". The found size needs a scan date as well, while the cleaned half appears only when
// both its date and its bytes are known.
QString lastScanLine(const std::optional<QDateTime>& lastScanDate, const std::optional<qint64>& lastCleanableBytes,
                     const std::optional<QDateTime>& lastCleanDate, const std::optional<qint64>& lastReclaimedBytes,
                     const QDateTime& now)
{
    QString line;
    if (!lastScanDate) {
        line = QStringLiteral("Last scan: Never");
    } else {
        line = QStringLiteral("Last scan: ") + DateHelpers::relativeAgeDescription(*lastScanDate, now);
        if (lastCleanableBytes)
            line += QStringLiteral(" · ") + ByteFormatter::format(*lastCleanableBytes) + QStringLiteral(" found");
    }
    if (lastCleanDate && lastReclaimedBytes) {
        line += QStringLiteral("   Last cleaned: ") + DateHelpers::relativeAgeDescription(*lastCleanDate, now)
                + QStringLiteral(" · freed ") + ByteFormatter::format(*lastReclaimedBytes);
    }
    return line;
}

// Adds up the items' recoverable sizes per category and overall, then lists the categories that
// have something to recover, largest first.
OverviewData::Reclaimable reclaimable(const ScanResult& result)
{
    struct Total {
        CleanCategory category;
        qint64 bytes = 0;
    };
    QList<Total> totals;
    // One total per category, in the order of allCases(). The loop below uses sortOrder() as the
    // index into this list, so each category's sortOrder() must equal its place in allCases(),
    // counted from 0.
    for (CleanCategory category : CleanCategory::allCases())
        totals.append({category, 0});
    qint64 allBytes = 0;
    for (const CleanItem& item : result.items) {
        const qint64 size = item.recoverableSize();
        totals[item.category().sortOrder()].bytes =
            SaturatingMath::add(totals[item.category().sortOrder()].bytes, size);
        allBytes = SaturatingMath::add(allBytes, size);
    }
    // Must wait until the items are summed: removing an entry earlier would shift the ones behind
    // it away from their sortOrder().
    totals.removeIf([](const Total& total) { return total.bytes <= 0; });
    // Stable, so equal totals keep the order of allCases(): A 5, B 9, C 5 becomes B, A, C.
    std::stable_sort(totals.begin(), totals.end(), [](const Total& a, const Total& b) { return a.bytes > b.bytes; });

    OverviewData::Reclaimable figures;
    figures.totalBytes = allBytes;
    // Counts each item of the scan, also those that recover nothing and whose category was dropped
    // above.
    figures.itemCount = result.items.size();
    for (const Total& total : totals)
        figures.categories.append({total.category.shortTitle(), ByteFormatter::format(total.bytes), std::nullopt});
    return figures;
}

OverviewData overviewData(const AppEnvironment& environment, const std::optional<ScanResult>& lastScanResult,
                          const QDateTime& now)
{
    // No scan stays absent, while a scan without items gives figures with a total of 0 and no
    // categories, so the two can be told apart.
    return overviewData(environment, lastScanResult ? std::optional(reclaimable(*lastScanResult)) : std::nullopt, now);
}

// Takes figures already worked out, so a caller that keeps them need not have the scan's items
// walked again for each refresh.
OverviewData overviewData(const AppEnvironment& environment,
                          const std::optional<OverviewData::Reclaimable>& reclaimableFigures, const QDateTime& now)
{
    const SystemMonitor& monitor = environment.systemMonitor();
    const StorageBreakdownStore& breakdown = environment.storageBreakdown();
    const CleanupHistoryStore& history = environment.cleanupHistory();
    OverviewData data;
    data.composition =
        storageComposition(monitor.diskSpace(), breakdown.phase(), breakdown.sizes(), breakdown.completed());
    data.breakdownNote =
        breakdownNote(breakdown.phase(), environment.settings().measuresStorageAtLaunch(), breakdown.measuredAt(), now);
    data.lastScanLine = lastScanLine(history.lastScanDate(), history.lastCleanableBytes(), history.lastCleanDate(),
                                     history.lastReclaimedBytes(), now);
    data.reclaimable = reclaimableFigures;
    data.cpu = monitor.cpu();
    data.cpuHistory = monitor.cpuHistory();
    data.memory = monitor.memory();
    data.memoryHistory = monitor.memoryHistory();
    data.disk = monitor.disk();
    data.diskHistory = monitor.diskHistory();
    data.freeSpaceHistory = freeSpaceHistory(history.storageSnapshots());
    return data;
}

// Needs no `now`: the measuring time is passed on as a date, where overviewData() turns it into
// text.
StorageData storageData(const AppEnvironment& environment)
{
    const StorageBreakdownStore& breakdown = environment.storageBreakdown();
    StorageData data;
    data.composition = storageComposition(environment.systemMonitor().diskSpace(), breakdown.phase(), breakdown.sizes(),
                                          breakdown.completed());
    data.measuredAt = breakdown.measuredAt();
    data.unreadableFolders = clampedCount(breakdown.unreadableFolders());
    data.protectedFolders = clampedCount(breakdown.protectedFolders());
    data.isMeasuring = breakdown.isMeasuring();
    data.freeSpaceHistory = freeSpaceHistory(environment.cleanupHistory().storageSnapshots());
    data.details = breakdown.details();
    return data;
}

} // namespace RootScreenData
