#include "shell/AppEnvironment.h"

#include "engine/clean/CleanerService.h"
#include "engine/safety/SafetyPolicy.h"
#include "measurement/DiskSpaceService.h"
#include "measurement/InstalledAppsService.h"
#include "measurement/LargeFilesService.h"
#include "measurement/StorageBreakdownService.h"
#include "platform/HomeFolder.h"
#include "shell/CrossScreenActions.h"

AppEnvironment::AppEnvironment(Preferences& preferences) : AppEnvironment(preferences, Injected())
{
}

AppEnvironment::AppEnvironment(Preferences& preferences, Injected injected)
    : preferenceStore(preferences)
    , timeSource(injected.clock ? *injected.clock : Clock::system())
    , homeFolder(HomeFolder::path())
    , appActivity(std::make_unique<ApplicationActivity>())
{
    // Each step uses only what the steps before it built.
    spaceService = injected.diskSpaceService ? std::move(injected.diskSpaceService)
                                             : std::make_shared<const DiskSpaceService>(volumeFolder());
    historyStore = injected.cleanupHistory ? std::move(injected.cleanupHistory)
                                           : std::make_unique<CleanupHistoryStore>(preferences);
    appSettings = std::make_unique<AppSettings>(preferences);
    exclusionStore = std::make_unique<ExclusionStore>(preferences);
    if (injected.cleanerService) {
        cleaner = std::move(injected.cleanerService);
    } else {
        // Without a home folder the policy has no folder to allow: it refuses
        // every item. A new policy per clean run reads the protected folders
        // as they are at that run.
        cleaner = std::make_shared<const CleanerService>(
            CleanerService::PolicySource([home = homeFolder.value_or(FilePath())] {
                return std::make_shared<const SafetyPolicy>(home);
            }));
    }
    monitor = std::make_unique<SystemMonitor>(
        spaceService, historyStore.get(),
        injected.counters ? std::move(injected.counters) : SystemCountersSource::system(), appActivity.get());
    breakdownStore = injected.storageBreakdown ? std::move(injected.storageBreakdown)
                                               : std::make_unique<StorageBreakdownStore>(
                                                     std::make_shared<const StorageBreakdownService>(), preferences);
    filesStore = injected.largeFiles
                     ? std::move(injected.largeFiles)
                     : std::make_unique<LargeFilesStore>(
                           std::make_shared<const LargeFilesService>(std::nullopt, largeFilesMinimumBytes),
                           exclusionStore.get());
    appsStore = injected.installedApps
                    ? std::move(injected.installedApps)
                    : std::make_unique<InstalledAppsStore>(std::make_shared<const InstalledAppsService>());
    crossActions = std::make_unique<CrossScreenActions>(
        *exclusionStore, *filesStore, *appsStore, *breakdownStore, *historyStore, *monitor,
        injected.fileManager ? *injected.fileManager : FileManager::defaultManager(), timeSource);
    runKeeper = std::make_unique<RunKeeper>();
    desktopActions = injected.desktop ? std::move(*injected.desktop) : DesktopActions::system();
}

AppEnvironment::~AppEnvironment()
{
    // Kept cleanup states first (they record into the history), then the
    // actions and stores, whose workers may still post to the monitor and stores.
    runKeeper.reset();
    crossActions.reset();
    appsStore.reset();
    filesStore.reset();
    breakdownStore.reset();
    monitor.reset();
}

FilePath AppEnvironment::volumeFolder() const
{
    return homeFolder.value_or(FilePath("/"));
}
