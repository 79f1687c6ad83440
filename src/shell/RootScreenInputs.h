#pragma once

#include "screens/common/TabScreenInputsProtocol.h"
#include "screens/overview/OverviewData.h"

#include <optional>

class AppEnvironment;
class CleaningViewModel;

// What the screens of one main window are fed from: the shared stores'
// current values, the window's last scan and the category its Storage screen
// focuses. The Overview's cleanup potential is worked out once per scan
// result (the monitor's update every second need not go over the last
// scan's items again); everything else is read at each feed.
class RootScreenInputs final : public TabScreenInputsProtocol {
public:
    // The environment and the view model must outlive it.
    RootScreenInputs(AppEnvironment& environment, const CleaningViewModel& viewModel);

    OverviewData overviewData() override;
    StorageData storageData() override;
    const std::optional<StorageCategory>& storageFocus() const override { return storageFocus_; }
    const LargeFilesStore& largeFiles() const override;
    const InstalledAppsStore& installedApps() const override;

    // Whether the focus changed.
    bool setStorageFocus(std::optional<StorageCategory> category);
    // The view model wrote its last scan result: the cleanup potential is
    // worked out again at the next feed of the Overview.
    void scanResultChanged() { reclaimable.reset(); }

private:
    AppEnvironment& appEnvironment;
    const CleaningViewModel& cleaning;
    std::optional<StorageCategory> storageFocus_;
    // The cleanup potential of the last scan result (absent: not worked out yet).
    std::optional<std::optional<OverviewData::Reclaimable>> reclaimable;
};
