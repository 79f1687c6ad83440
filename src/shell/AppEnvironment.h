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

    Preferences& preferences() const { return preferences_; }
    const std::shared_ptr<const CleanerServiceProtocol>& cleanerService() const { return cleanerService_; }
    const std::shared_ptr<const DiskSpaceServiceProtocol>& diskSpaceService() const { return diskSpaceService_; }
    CleanupHistoryStore& cleanupHistory() const { return *cleanupHistory_; }
    AppSettings& settings() const { return *settings_; }
    ExclusionStore& exclusions() const { return *exclusions_; }
    SystemMonitor& systemMonitor() const { return *systemMonitor_; }
    StorageBreakdownStore& storageBreakdown() const { return *storageBreakdown_; }
    LargeFilesStore& largeFiles() const { return *largeFiles_; }
    InstalledAppsStore& installedApps() const { return *installedApps_; }
    // The actions that change several stores at once. They live as long as
    // the environment, so a move started from a window that closes before
    // it ends is still recorded.
    CrossScreenActions& actions() const { return *actions_; }
    // Keeps the cleanup state of a window closed while a clean-up runs until
    // the clean-up is recorded; what it still keeps when the environment goes
    // is waited for and recorded then.
    RunKeeper& keeper() const { return *keeper_; }
    // Where the application forwards its becoming active and resigning.
    ApplicationActivity& activity() const { return *activity_; }
    // What the screens ask of the desktop session.
    const DesktopActions& desktop() const { return desktop_; }
    // The clock the screens show ages and dates by, and the actions date what
    // they record by.
    const Clock& clock() const { return clock_; }
    // The user's home folder, read once when the environment is built (none
    // without a usable one); the screens write paths inside it with "~".
    const std::optional<FilePath>& home() const { return home_; }

    // The folder whose volume the free space, the clean-up's before and after
    // figures and the storage bar describe: the home folder ("/" without one).
    FilePath volumeFolder() const;

private:
    Preferences& preferences_;
    const Clock& clock_;
    std::optional<FilePath> home_;
    std::unique_ptr<ApplicationActivity> activity_;
    std::shared_ptr<const DiskSpaceServiceProtocol> diskSpaceService_;
    std::unique_ptr<CleanupHistoryStore> cleanupHistory_;
    std::unique_ptr<AppSettings> settings_;
    std::unique_ptr<ExclusionStore> exclusions_;
    std::shared_ptr<const CleanerServiceProtocol> cleanerService_;
    std::unique_ptr<SystemMonitor> systemMonitor_;
    std::unique_ptr<StorageBreakdownStore> storageBreakdown_;
    std::unique_ptr<LargeFilesStore> largeFiles_;
    std::unique_ptr<InstalledAppsStore> installedApps_;
    std::unique_ptr<CrossScreenActions> actions_;
    std::unique_ptr<RunKeeper> keeper_;
    DesktopActions desktop_;
};
