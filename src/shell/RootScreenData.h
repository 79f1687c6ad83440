#pragma once

#include "engine/models/CleanCategory.h"
#include "engine/models/ScanResult.h"
#include "engine/stores/StorageSnapshot.h"
#include "measurement/StorageBreakdownStore.h"
#include "measurement/StorageComposition.h"
#include "screens/overview/OverviewData.h"
#include "screens/storage/StorageData.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The figures and texts the root view computes for the Overview and Storage
// screens from the stores' current values. Pure: every input is a value, so
// the rules are tested without a window or a store. Rebuilt on every update.
class AppEnvironment;

namespace RootScreenData {

// The disk split: the disk space, the breakdown's sizes and finished
// categories, and the category being measured (none unless measuring).
StorageComposition storageComposition(const DiskSpaceInfo& diskSpace, const StorageBreakdownStore::Phase& phase,
                                      const std::map<StorageCategory, qint64>& sizes,
                                      const std::set<StorageCategory>& completed);

// The stored free-space readings, oldest first, as numbers.
QList<double> freeSpaceHistory(const QList<StorageSnapshot>& snapshots);

// The note on the measurement: none while idle with measuring at launch on,
// the way to measure while idle with it off, "Measured <age>" when ready with
// a date, "Measuring <category>…"
// while measuring.
std::optional<QString> breakdownNote(const StorageBreakdownStore::Phase& phase, bool measuresStorageAtLaunch,
                                     const std::optional<QDateTime>& measuredAt, const QDateTime& now);

// "Last scan: <age> · <bytes> found", and "Last cleaned: <age> · freed <bytes>"
// after three spaces when both cleanup figures are known.
QString lastScanLine(const std::optional<QDateTime>& lastScanDate, const std::optional<qint64>& lastCleanableBytes,
                     const std::optional<QDateTime>& lastCleanDate, const std::optional<qint64>& lastReclaimedBytes,
                     const QDateTime& now);

// The cleanup potential of `result`: every item counts, selected or not; one
// line per category that found something (by its short title), largest first.
OverviewData::Reclaimable reclaimable(const ScanResult& result);

// Everything the Overview shows, from the stores' current values and the
// window's last scan result.
OverviewData overviewData(const AppEnvironment& environment, const std::optional<ScanResult>& lastScanResult,
                          const QDateTime& now);
// The same with the cleanup potential already worked out (the monitor's
// update every second need not go over the last scan's items again).
OverviewData overviewData(const AppEnvironment& environment,
                          const std::optional<OverviewData::Reclaimable>& reclaimable, const QDateTime& now);

// Everything the Storage screen shows, from the stores' current values.
StorageData storageData(const AppEnvironment& environment);

} // namespace RootScreenData
