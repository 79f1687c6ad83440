#pragma once

#include "design/KVNavTab.h"
#include "settings/SettingsWindow.h"
#include "shell/LaunchActivation.h"
#include "shell/LaunchFeedback.h"
#include "shell/MenuCommands.h"
#include "settings/AppConfiguration.h"

#include <QList>
#include <QObject>
#include <QPointer>

class AppEnvironment;
class MainWindow;
class SingleInstance;

// The application: opens main windows over the one environment, gives them
// their menus, and carries out the menu commands, among them the one settings
// window over the environment's settings, exclusions and history. The
// application quits when its last window closes (or on Quit).
class KuvroApp : public QObject {
    Q_OBJECT

public:
    KuvroApp(AppEnvironment& environment, AppConfiguration links, QObject* parent = nullptr);
    ~KuvroApp() override;

    const AppConfiguration& links() const { return links_; }

    // A new main window on the Overview (or `tab`), shown for `launch` when a
    // launch asked for it (a later one that handed over, for `origin`
    // laterLaunch).
    MainWindow* openWindow(KVNavTab tab = KVNavTab::overview, const LaunchActivation& launch = LaunchActivation(),
                           LaunchFeedback::Origin origin = LaunchFeedback::Origin::thisProcess);
    // The main windows still open, oldest first.
    QList<MainWindow*> windows() const;

    // The one settings window, shown and brought forward (built on first use).
    void showSettings();
    // The settings window on its About pane.
    void showAbout();
    SettingsWindow* settingsWindow() const { return openSettings.data(); }
    // Closes every window, then ends the event loop.
    void quit();

    // Opens a main window whenever a later launch asks `instance` for one.
    void listen(SingleInstance& instance);

    // How windows are shown for a launch (the running platform's way by default).
    void setLaunchFeedback(LaunchFeedback feedback) { launchFeedback = std::move(feedback); }

    // What a window's menus ask for, connected to the functions above.
    MenuCommands& commands() { return commands_; }

private:
    SettingsWindow& builtSettings();

    AppEnvironment& appEnvironment;
    AppConfiguration links_;
    QList<QPointer<MainWindow>> mainWindows;
    QPointer<SettingsWindow> openSettings;
    MenuCommands commands_;
    LaunchFeedback launchFeedback;
};
