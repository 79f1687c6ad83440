#pragma once

#include "measurement/StorageCategory.h"

#include <optional>

class InstalledAppsStore;
class LargeFilesStore;
struct OverviewData;
struct StorageData;

// What the screens of a main window's tabs are fed from: the values of this
// moment, worked out only when a screen asks for them (a feed of the
// Overview builds no Storage figures). The stores are read, never kept.
class TabScreenInputsProtocol {
public:
    virtual ~TabScreenInputsProtocol() = default;

    virtual OverviewData overviewData() = 0;
    virtual StorageData storageData() = 0;
    // The category whose detail the Storage screen shows, or none.
    virtual const std::optional<StorageCategory>& storageFocus() const = 0;
    virtual const LargeFilesStore& largeFiles() const = 0;
    virtual const InstalledAppsStore& installedApps() const = 0;
};
