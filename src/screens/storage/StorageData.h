#pragma once

#include "engine/models/DiskSpaceInfo.h"
#include "measurement/StorageCategory.h"
#include "measurement/StorageCategoryDetail.h"
#include "measurement/StorageComposition.h"

#include <QDateTime>
#include <QList>
#include <map>
#include <optional>

// Everything the Storage screen shows, as one plain value the root view
// fills from the disk space, the storage breakdown and the free-space
// readings on every update.
struct StorageData {
    // The disk split: its disk space, its rows in display order.
    StorageComposition composition{DiskSpaceInfo{}, {}, {}, std::nullopt};
    // When the last applied measurement finished; none when nothing was measured.
    std::optional<QDateTime> measuredAt;
    // Folders the last measurement could not read.
    int unreadableFolders = 0;
    // Folders the system lets no app read, left out of the totals.
    int protectedFolders = 0;
    // A storage measurement is running.
    bool isMeasuring = false;
    // The free bytes of the stored free-space readings, oldest first.
    QList<double> freeSpaceHistory;
    // The largest files and direct subfolders of each measured category.
    std::map<StorageCategory, StorageCategoryDetail> details;

    friend bool operator==(const StorageData&, const StorageData&) = default;
};
