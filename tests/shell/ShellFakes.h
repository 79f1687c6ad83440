#pragma once

#include "Gate.h"
#include "engine/models/DiskSpaceServiceProtocol.h"
#include "measurement/InstalledAppsServiceProtocol.h"
#include "measurement/LargeFilesServiceProtocol.h"
#include "measurement/StorageBreakdownServiceProtocol.h"

#include <QList>
#include <atomic>

// A volume of fixed size whose readings are counted.
class CountingDiskSpace : public DiskSpaceServiceProtocol {
public:
    explicit CountingDiskSpace(DiskSpaceInfo info = {40'000'000'000, 500'000'000'000, QStringLiteral("Home")})
        : diskInfo(std::move(info))
    {
    }
    DiskSpaceInfo getDiskSpace() const override
    {
        ++readings;
        return diskInfo;
    }
    mutable std::atomic<int> readings = 0;

private:
    DiskSpaceInfo diskInfo;
};

// Large-files scans that find a fixed list, counted; each waits at the gate.
class FakeLargeFilesService : public LargeFilesServiceProtocol {
public:
    std::optional<LargeFilesResult> scan(const Progress&, std::stop_token stop) const override
    {
        ++scans;
        gate.wait(stop);
        if (stop.stop_requested())
            return std::nullopt;
        return LargeFilesResult{files, 0, QDateTime::currentDateTimeUtc(), 0};
    }
    QList<LargeFile> files;
    mutable Gate gate{true};
    mutable std::atomic<int> scans = 0;
};

// Applications listed from a fixed list, counted, each sized at its given size.
class FakeInstalledAppsService : public InstalledAppsServiceProtocol {
public:
    std::optional<QList<InstalledApp>> discover(std::stop_token) const override
    {
        ++listings;
        QList<InstalledApp> listed = apps;
        for (InstalledApp& app : listed)
            app.sizeBytes.reset();
        return listed;
    }
    std::optional<qint64> measureSize(const InstalledApp& app, std::stop_token stop) const override
    {
        gate.wait(stop);
        if (stop.stop_requested())
            return std::nullopt;
        for (const InstalledApp& known : apps) {
            if (known.id_ == app.id_)
                return known.sizeBytes.value_or(0);
        }
        return 0;
    }
    QList<InstalledApp> apps;
    mutable Gate gate{true};
    mutable std::atomic<int> listings = 0;
};

// Measurements of fixed sizes and top lists (set them before a run starts),
// counted; each waits at the gate.
class FakeBreakdownService : public StorageBreakdownServiceProtocol {
public:
    std::optional<StorageBreakdownMeasurement> measure(const Progress&, std::stop_token stop) const override
    {
        ++measurements;
        gate.wait(stop);
        if (stop.stop_requested())
            return std::nullopt;
        StorageBreakdownMeasurement measurement;
        measurement.sizes = {{StorageCategory::downloads, 1'000'000}};
        measurement.measuredAt = QDateTime::currentDateTimeUtc();
        measurement.details = details;
        return measurement;
    }
    std::optional<std::map<StorageCategory, StorageCategoryDetail>> details;
    mutable Gate gate{true};
    mutable std::atomic<int> measurements = 0;
};
