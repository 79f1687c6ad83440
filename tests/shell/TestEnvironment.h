#pragma once

#include "ScopedEnvironment.h"
#include "ShellFakes.h"
#include "TempDir.h"
#include "platform/FileManager.h"
#include "platform/ManualClock.h"
#include "platform/MemoryPreferences.h"
#include "shell/AppEnvironment.h"

#include <memory>

// An environment over fake services and in-memory preferences, in a home
// folder and data folder of its own (so a real Trash move lands in a
// temporary Trash).
class TestEnvironment {
public:
    TestEnvironment()
        : homeVariable("HOME", home.path()), data("XDG_DATA_HOME", home.path() + "/.local/share"),
          config("XDG_CONFIG_HOME", home.path() + "/.config")
    {
    }

    // Builds the environment; the stores of the fakes are injected.
    AppEnvironment& build()
    {
        AppEnvironment::Injected injected;
        injected.diskSpaceService = disk;
        injected.storageBreakdown = std::make_unique<StorageBreakdownStore>(breakdownService, preferences, clock);
        injected.largeFiles = std::make_unique<LargeFilesStore>(largeFilesService, nullptr);
        injected.installedApps = std::make_unique<InstalledAppsStore>(appsService);
        injected.fileManager = fileManager;
        // Nothing opens the file manager from a test.
        injected.desktop = DesktopActions();
        injected.clock = &clock;
        environment = std::make_unique<AppEnvironment>(preferences, std::move(injected));
        return *environment;
    }

    TempDir home;
    MemoryPreferences preferences;
    ManualClock clock{QDateTime::currentDateTimeUtc()};
    std::shared_ptr<CountingDiskSpace> disk = std::make_shared<CountingDiskSpace>();
    std::shared_ptr<FakeBreakdownService> breakdownService = std::make_shared<FakeBreakdownService>();
    std::shared_ptr<FakeLargeFilesService> largeFilesService = std::make_shared<FakeLargeFilesService>();
    std::shared_ptr<FakeInstalledAppsService> appsService = std::make_shared<FakeInstalledAppsService>();
    const FileManager* fileManager = nullptr;
    std::unique_ptr<AppEnvironment> environment;

private:
    ScopedEnvironment homeVariable;
    ScopedEnvironment data;
    ScopedEnvironment config;
};
