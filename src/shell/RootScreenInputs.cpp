/*
 * Feeds one window's screens from the environment's current stores and clock through the
 * RootScreenData functions, keeping only the cleanup potential and the storage focus between
 * calls.
 */
#include "shell/RootScreenInputs.h"

#include "screens/cleanup/CleaningViewModel.h"
#include "shell/AppEnvironment.h"
#include "shell/RootScreenData.h"

#include <utility>

RootScreenInputs::RootScreenInputs(AppEnvironment& environment, const CleaningViewModel& viewModel)
    : appEnvironment(environment), cleaning(viewModel)
{
}

OverviewData RootScreenInputs::overviewData()
{
    // The outer optional tells whether this was worked out, the inner one whether a scan exists,
    // so "no scan" is remembered too.
    if (!reclaimable) {
        const std::optional<ScanResult>& last = cleaning.lastScanResult();
        reclaimable = last ? std::optional(RootScreenData::reclaimable(*last)) : std::nullopt;
    }
    return RootScreenData::overviewData(appEnvironment, *reclaimable, appEnvironment.clock().now());
}

StorageData RootScreenInputs::storageData()
{
    return RootScreenData::storageData(appEnvironment);
}

const LargeFilesStore& RootScreenInputs::largeFiles() const
{
    return appEnvironment.largeFiles();
}

const InstalledAppsStore& RootScreenInputs::installedApps() const
{
    return appEnvironment.installedApps();
}

bool RootScreenInputs::setStorageFocus(std::optional<StorageCategory> category)
{
    // Setting the same category again, or none over none, reports no change.
    if (storageFocus_ == category)
        return false;
    storageFocus_ = std::move(category);
    return true;
}
