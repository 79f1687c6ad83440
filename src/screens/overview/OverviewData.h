#pragma once

#include "design/KVMetricBlock.h"
#include "measurement/StorageComposition.h"
#include "measurement/SystemMonitor.h"

#include <QList>
#include <QString>
#include <optional>

// Everything the Overview shows, as one plain value the root view fills from
// the monitor, the storage measurement, the cleanup history and the last scan.
struct OverviewData {
    // The cleanup potential of the last scan.
    struct Reclaimable {
        qint64 totalBytes = 0;
        qsizetype itemCount = 0;
        // One label and value per cleanup category, in the order given.
        QList<KVMetricBlock::Detail> categories;
        friend bool operator==(const Reclaimable&, const Reclaimable&) = default;
    };

    // The disk split; its disk space feeds the headline, verdict, volume
    // label, usage line and storage tile.
    StorageComposition composition{DiskSpaceInfo{}, {}, {}, std::nullopt};
    // A short note on the storage measurement, after the usage line and
    // beside "Where your space goes".
    std::optional<QString> breakdownNote;
    // The text beside the scan button.
    QString lastScanLine;
    // Absent without a scan result.
    std::optional<Reclaimable> reclaimable;
    std::optional<SystemMonitor::CPUSample> cpu;
    QList<double> cpuHistory;
    std::optional<SystemMonitor::MemorySample> memory;
    QList<double> memoryHistory;
    std::optional<SystemMonitor::DiskSample> disk;
    // Read and write bytes per second, per sample.
    QList<double> diskHistory;
    // Free-space readings for the storage tile's trend line.
    QList<double> freeSpaceHistory;

    friend bool operator==(const OverviewData&, const OverviewData&) = default;
};
