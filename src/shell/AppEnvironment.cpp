#include "shell/AppEnvironment.h"

#include "engine/clean/CleanerService.h"
#include "engine/safety/SafetyPolicy.h"
#include "measurement/DiskSpaceService.h"
#include "measurement/InstalledAppsService.h"
#include "measurement/LargeFilesService.h"
#include "measurement/StorageBreakdownService.h"
#include "platform/HomeFolder.h"
#include "shell/CrossScreenActions.h"

AppEnvironment::AppEnvironment(Preferences& preferences) : AppEnvironment(preferences, Injected()) {}

AppEnvironment::AppEnvironment(Preferences& preferences, Injected injected)
    : preferences_(preferences), clock_(injected.clock ? *injected.clock : Clock::system()), home_(HomeFolder::path()),
      activity_(std::make_unique<ApplicationActivity>())
{
    // Each step uses only what the steps before it built.
    diskSpaceService_ = injected.diskSpaceService ? std::move(injected.diskSpaceService)
                                                  : std::make_shared<const DiskSpaceService>(volumeFolder());
    cleanupHistory_ = injected.cleanupHistory ? std::move(injected.cleanupHistory)
                                              : std::make_unique<CleanupHistoryStore>(preferences);
    settings_ = std::make_unique<AppSettings>(preferences);
    exclusions_ = std::make_unique<ExclusionStore>(preferences);
    if (injected.cleanerService) {
        cleanerService_ = std::move(injected.cleanerService);
    } else {
        // Without a home folder the policy has no folder to allow: it refuses
        // every item. A new policy per clean run reads the protected folders
        // as they are at that run.
        cleanerService_ = std::make_shared<const CleanerService>(CleanerService::PolicySource(
            [home = home_.value_or(FilePath())] { return std::make_shared<const SafetyPolicy>(home); }));
    }
    systemMonitor_ = std::make_unique<SystemMonitor>(
        diskSpaceService_, cleanupHistory_.get(),
        injected.counters ? std::move(injected.counters) : SystemCountersSource::system(), activity_.get());
    storageBreakdown_ =
        injected.storageBreakdown
            ? std::move(injected.storageBreakdown)
            : std::make_unique<StorageBreakdownStore>(std::make_shared<const StorageBreakdownService>(), preferences);
    largeFiles_ =
        injected.largeFiles
            ? std::move(injected.largeFiles)
            : std::make_unique<LargeFilesStore>(
                std::make_shared<const LargeFilesService>(std::nullopt, largeFilesMinimumBytes), exclusions_.get());
    installedApps_ = injected.installedApps
                         ? std::move(injected.installedApps)
                         : std::make_unique<InstalledAppsStore>(std::make_shared<const InstalledAppsService>());
    actions_ = std::make_unique<CrossScreenActions>(
        *exclusions_, *largeFiles_, *installedApps_, *storageBreakdown_, *cleanupHistory_, *systemMonitor_,
        injected.fileManager ? *injected.fileManager : FileManager::defaultManager(), clock_);
    keeper_ = std::make_unique<RunKeeper>();
    desktop_ = injected.desktop ? std::move(*injected.desktop) : DesktopActions::system();
}

AppEnvironment::~AppEnvironment()
{
    // Kept cleanup states first (they record into the history), then the
    // actions and stores, whose workers may still post to the monitor and stores.
    keeper_.reset();
    actions_.reset();
    installedApps_.reset();
    largeFiles_.reset();
    storageBreakdown_.reset();
    systemMonitor_.reset();
}

FilePath AppEnvironment::volumeFolder() const
{
    return home_.value_or(FilePath("/"));
}
