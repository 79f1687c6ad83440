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
    : m_preferences(preferences)
    , m_clock(injected.clock ? *injected.clock : Clock::system())
    , m_home(HomeFolder::path())
    , m_activity(std::make_unique<ApplicationActivity>())
{
    // Each step uses only what the steps before it built.
    m_diskSpaceService = injected.diskSpaceService
                             ? std::move(injected.diskSpaceService)
                             : std::make_shared<const DiskSpaceService>(volumeFolder());
    m_cleanupHistory = injected.cleanupHistory ? std::move(injected.cleanupHistory)
                                               : std::make_unique<CleanupHistoryStore>(preferences);
    m_settings = std::make_unique<AppSettings>(preferences);
    m_exclusions = std::make_unique<ExclusionStore>(preferences);
    if (injected.cleanerService) {
        m_cleanerService = std::move(injected.cleanerService);
    } else {
        // Without a home folder the policy has no folder to allow: it refuses every item.
        m_cleanerService =
            std::make_shared<const CleanerService>(std::make_shared<const SafetyPolicy>(m_home.value_or(FilePath())));
    }
    m_systemMonitor = std::make_unique<SystemMonitor>(
        m_diskSpaceService, m_cleanupHistory.get(),
        injected.counters ? std::move(injected.counters) : SystemCountersSource::system(), m_activity.get());
    m_storageBreakdown = injected.storageBreakdown ? std::move(injected.storageBreakdown)
                                                   : std::make_unique<StorageBreakdownStore>(
                                                         std::make_shared<const StorageBreakdownService>(), preferences);
    m_largeFiles = injected.largeFiles
                       ? std::move(injected.largeFiles)
                       : std::make_unique<LargeFilesStore>(
                             std::make_shared<const LargeFilesService>(std::nullopt, largeFilesMinimumBytes),
                             m_exclusions.get());
    m_installedApps = injected.installedApps
                          ? std::move(injected.installedApps)
                          : std::make_unique<InstalledAppsStore>(std::make_shared<const InstalledAppsService>());
    m_actions = std::make_unique<CrossScreenActions>(
        *m_exclusions, *m_largeFiles, *m_installedApps, *m_cleanupHistory, *m_systemMonitor,
        injected.fileManager ? *injected.fileManager : FileManager::defaultManager(), m_clock);
    m_keeper = std::make_unique<RunKeeper>();
    m_desktop = injected.desktop ? std::move(*injected.desktop) : DesktopActions::system();
}

AppEnvironment::~AppEnvironment()
{
    // Kept cleanup states first (they record into the history), then the
    // actions and stores, whose workers may still post to the monitor and stores.
    m_keeper.reset();
    m_actions.reset();
    m_installedApps.reset();
    m_largeFiles.reset();
    m_storageBreakdown.reset();
    m_systemMonitor.reset();
}

FilePath AppEnvironment::volumeFolder() const
{
    return m_home.value_or(FilePath("/"));
}
