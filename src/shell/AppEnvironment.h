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
    };

    // The minimum size of the large files listed.
    static constexpr qint64 largeFilesMinimumBytes = 100'000'000;

    explicit AppEnvironment(Preferences& preferences);
    AppEnvironment(Preferences& preferences, Injected injected);
    ~AppEnvironment();
    AppEnvironment(const AppEnvironment&) = delete;
    AppEnvironment& operator=(const AppEnvironment&) = delete;

    Preferences& preferences() const { return m_preferences; }
    const std::shared_ptr<const CleanerServiceProtocol>& cleanerService() const { return m_cleanerService; }
    const std::shared_ptr<const DiskSpaceServiceProtocol>& diskSpaceService() const { return m_diskSpaceService; }
    CleanupHistoryStore& cleanupHistory() const { return *m_cleanupHistory; }
    AppSettings& settings() const { return *m_settings; }
    ExclusionStore& exclusions() const { return *m_exclusions; }
    SystemMonitor& systemMonitor() const { return *m_systemMonitor; }
    StorageBreakdownStore& storageBreakdown() const { return *m_storageBreakdown; }
    LargeFilesStore& largeFiles() const { return *m_largeFiles; }
    InstalledAppsStore& installedApps() const { return *m_installedApps; }
    // The actions that change several stores at once. They live as long as
    // the environment, so a move started from a window that closes before
    // it ends is still recorded.
    CrossScreenActions& actions() const { return *m_actions; }
    // Keeps the cleanup state of a window closed while a clean-up runs until
    // the clean-up is recorded; what it still keeps when the environment goes
    // is waited for and recorded then.
    RunKeeper& keeper() const { return *m_keeper; }
    // Where the application forwards its becoming active and resigning.
    ApplicationActivity& activity() const { return *m_activity; }
    // What the screens ask of the desktop session.
    const DesktopActions& desktop() const { return m_desktop; }

    // The folder whose volume the free space, the clean-up's before and after
    // figures and the storage bar describe: the home folder ("/" without one).
    static FilePath volumeFolder();

private:
    Preferences& m_preferences;
    std::unique_ptr<ApplicationActivity> m_activity;
    std::shared_ptr<const DiskSpaceServiceProtocol> m_diskSpaceService;
    std::unique_ptr<CleanupHistoryStore> m_cleanupHistory;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<ExclusionStore> m_exclusions;
    std::shared_ptr<const CleanerServiceProtocol> m_cleanerService;
    std::unique_ptr<SystemMonitor> m_systemMonitor;
    std::unique_ptr<StorageBreakdownStore> m_storageBreakdown;
    std::unique_ptr<LargeFilesStore> m_largeFiles;
    std::unique_ptr<InstalledAppsStore> m_installedApps;
    std::unique_ptr<CrossScreenActions> m_actions;
    std::unique_ptr<RunKeeper> m_keeper;
    DesktopActions m_desktop;
};
