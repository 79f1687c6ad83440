#pragma once

#include "engine/clean/CleanerServiceProtocol.h"
#include "engine/models/DiskSpaceServiceProtocol.h"
#include "engine/stores/AppSettings.h"
#include "engine/stores/CleanupHistoryStore.h"
#include "engine/stores/ExclusionStore.h"
#include "measurement/InstalledAppsStore.h"
#include "measurement/LargeFilesStore.h"
#include "measurement/StorageBreakdownStore.h"
#include "measurement/SystemMonitor.h"
#include "platform/ApplicationActivity.h"
#include "platform/Clock.h"
#include "platform/FileManager.h"
#include "platform/Preferences.h"
#include "screens/common/DesktopActions.h"
#include "screens/common/RunKeeper.h"

#include <memory>

class CrossScreenActions;

// Every long-lived service and store of the program, built once over one set
// of preferences and shared by every window. main() creates it after the
// QApplication and destroys it before; building it starts nothing (no scan,
// measurement, listing, timer or move) beyond reading the stored preferences
// and the home volume's free space once.
//
// Main thread only. Members refer to each other only where the build order
// says: the monitor holds the disk-space service and the history store, a
// large-files store built here filters through the exclusion store.
class AppEnvironment {
public:
    // What a caller (a test) may put in place of the defaults; an empty
    // member means "build the default". The settings, the exclusions and the
    // monitor are always built here.
    struct Injected {
        std::shared_ptr<const CleanerServiceProtocol> cleanerService;
        std::shared_ptr<const DiskSpaceServiceProtocol> diskSpaceService;
        std::unique_ptr<CleanupHistoryStore> cleanupHistory;
        std::unique_ptr<StorageBreakdownStore> storageBreakdown;
        std::unique_ptr<LargeFilesStore> largeFiles;
        std::unique_ptr<InstalledAppsStore> installedApps;
        // The file manager the moves of the cross-screen actions use.
        const FileManager* fileManager = nullptr;
        // The source of the monitor's CPU, memory and disk counters.
        std::shared_ptr<const SystemCountersSource> counters;
        // What the screens ask of the desktop (open, reveal, copy a path).
        std::optional<DesktopActions> desktop;
        // The clock of the screens and the cross-screen actions.
        const Clock* clock = nullptr;
    };

    // The minimum size of the large files listed.
    static constexpr qint64 largeFilesMinimumBytes = 100'000'000;

    explicit AppEnvironment(Preferences& preferences);
    AppEnvironment(Preferences& preferences, Injected injected);
    ~AppEnvironment();
    AppEnvironment(const AppEnvironment&) = delete;
    AppEnvironment& operator=(const AppEnvironment&) = delete;

    Preferences& preferences() const { return preferenceStore; }
    const std::shared_ptr<const CleanerServiceProtocol>& cleanerService() const { return cleaner; }
    const std::shared_ptr<const DiskSpaceServiceProtocol>& diskSpaceService() const { return spaceService; }
    CleanupHistoryStore& cleanupHistory() const { return *historyStore; }
    AppSettings& settings() const { return *appSettings; }
    ExclusionStore& exclusions() const { return *exclusionStore; }
    SystemMonitor& systemMonitor() const { return *monitor; }
    StorageBreakdownStore& storageBreakdown() const { return *breakdownStore; }
    LargeFilesStore& largeFiles() const { return *filesStore; }
    InstalledAppsStore& installedApps() const { return *appsStore; }
    // The actions that change several stores at once. They live as long as
    // the environment, so a move started from a window that closes before
    // it ends is still recorded.
    CrossScreenActions& actions() const { return *crossActions; }
    // Keeps the cleanup state of a window closed while a clean-up runs until
    // the clean-up is recorded; what it still keeps when the environment goes
    // is waited for and recorded then.
    RunKeeper& keeper() const { return *runKeeper; }
    // Where the application forwards its becoming active and resigning.
    ApplicationActivity& activity() const { return *appActivity; }
    // What the screens ask of the desktop session.
    const DesktopActions& desktop() const { return desktopActions; }
    // The clock the screens show ages and dates by, and the actions date what
    // they record by.
    const Clock& clock() const { return timeSource; }
    // The user's home folder, read once when the environment is built (none
    // without a usable one); the screens write paths inside it with "~".
    const std::optional<FilePath>& home() const { return homeFolder; }

    // The folder whose volume the free space, the clean-up's before and after
    // figures and the storage bar describe: the home folder ("/" without one).
    FilePath volumeFolder() const;

private:
    Preferences& preferenceStore;
    const Clock& timeSource;
    std::optional<FilePath> homeFolder;
    std::unique_ptr<ApplicationActivity> appActivity;
    std::shared_ptr<const DiskSpaceServiceProtocol> spaceService;
    std::unique_ptr<CleanupHistoryStore> historyStore;
    std::unique_ptr<AppSettings> appSettings;
    std::unique_ptr<ExclusionStore> exclusionStore;
    std::shared_ptr<const CleanerServiceProtocol> cleaner;
    std::unique_ptr<SystemMonitor> monitor;
    std::unique_ptr<StorageBreakdownStore> breakdownStore;
    std::unique_ptr<LargeFilesStore> filesStore;
    std::unique_ptr<InstalledAppsStore> appsStore;
    std::unique_ptr<CrossScreenActions> crossActions;
    std::unique_ptr<RunKeeper> runKeeper;
    DesktopActions desktopActions;
};
