#pragma once

#include "DesktopActionsRecorder.h"
#include "SteppedServices.h"

#include "engine/stores/CleanupHistoryStore.h"
#include "engine/stores/ExclusionStore.h"
#include "platform/MemoryPreferences.h"

#include <memory>

// What a Cleanup screen is built over in a test: stores in memory, scans and
// a cleaner the test drives step by step, a volume whose figures it sets, and
// desktop actions it records.
//
// Usage: viewModel = std::make_unique<CleaningViewModel>(std::ref(scans), cleaner, disk, history, &exclusions,
//                                                       Clock::system());
//        screen = std::make_unique<CleanupView>(*viewModel, history, exclusions, desktop.actions(),
//                                               Clock::system(), std::nullopt);
struct CleanupScreenServices {
    MemoryPreferences preferences;
    CleanupHistoryStore history{preferences};
    ExclusionStore exclusions{preferences};
    SteppedScanProvider scans;
    std::shared_ptr<SteppedCleaner> cleaner = std::make_shared<SteppedCleaner>();
    std::shared_ptr<SettableDiskSpace> disk = std::make_shared<SettableDiskSpace>();
    DesktopActionsRecorder desktop;
};
