/*
 * Opens and keeps track of the program's windows and turns requests into calls on them. Menu
 * commands arrive through the one MenuCommands object handed to the main windows and the settings
 * window, and later launches through the SingleInstance given to listen(). Windows are held by
 * QPointer, so one that has been deleted leaves a null entry, which the code here skips or prunes.
 */
#include "shell/KuvroApp.h"

#include "shell/AppEnvironment.h"
#include "design/TopLevelWindow.h"
#include "settings/SettingsWindow.h"
#include "shell/MainMenus.h"
#include "shell/MainWindow.h"
#include "shell/SingleInstance.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>

KuvroApp::KuvroApp(AppEnvironment& environment, AppConfiguration links, QObject* parent)
    : QObject(parent), appEnvironment(environment), links_(std::move(links))
{
    connect(&commands_, &MenuCommands::newWindowRequested, this, [this] { openWindow(); });
    connect(&commands_, &MenuCommands::settingsRequested, this, &KuvroApp::showSettings);
    connect(&commands_, &MenuCommands::aboutRequested, this, &KuvroApp::showAbout);
    connect(&commands_, &MenuCommands::quitRequested, this, &KuvroApp::quit);
    connect(&commands_, &MenuCommands::linkRequested, this, [](const QUrl& url) { QDesktopServices::openUrl(url); });

    // The monitor pauses while another application is active.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this, previous = QGuiApplication::applicationState()](Qt::ApplicationState state) mutable {
                // Only a step into or out of the active state is passed on: active to inactive
                // emits resignedActive(), and inactive to hidden after that emits nothing.
                // `previous` lives in the lambda, which is why it is mutable.
                if (state == Qt::ApplicationActive && previous != Qt::ApplicationActive)
                    emit appEnvironment.activity().becameActive();
                else if (state != Qt::ApplicationActive && previous == Qt::ApplicationActive)
                    emit appEnvironment.activity().resignedActive();
                previous = state;
            });
}

KuvroApp::~KuvroApp()
{
    // Deleted in the body, while commands_ and the other members the windows were built with still
    // exist. Deleting a null entry does nothing.
    for (const QPointer<MainWindow>& window : mainWindows)
        delete window.data();
    delete openSettings.data();
}

MainWindow* KuvroApp::openWindow(KVNavTab tab, const LaunchActivation& launch, LaunchFeedback::Origin origin)
{
    // No parent is passed, so a window still open at the end is deleted by the destructor.
    auto* window = new MainWindow(appEnvironment, links_, commands_, tab);
    // On the screen of the window it was asked from (New Window), else under
    // the pointer; never taller or wider than the screen's free part.
    TopLevelWindow::place(*window, MainWindow::preferredSize, QApplication::activeWindow(),
                          TopLevelWindow::Overflow::scroll);
    // Entries of deleted windows are cleared only here, when the next one opens. Appending at the
    // end keeps the list in the order of opening.
    mainWindows.removeIf([](const QPointer<MainWindow>& open) { return open.isNull(); });
    mainWindows.append(window);
    launchFeedback.show(*window, launch, origin);
    return window;
}

QList<MainWindow*> KuvroApp::windows() const
{
    QList<MainWindow*> open;
    for (const QPointer<MainWindow>& window : mainWindows) {
        if (window)
            open.append(window.data());
    }
    return open;
}

void KuvroApp::showSettings()
{
    builtSettings().present(QApplication::activeWindow());
}

void KuvroApp::showAbout()
{
    builtSettings().present(SettingsTab::Pane::about, QApplication::activeWindow());
}

SettingsWindow& KuvroApp::builtSettings()
{
    // The pointer turns null if the window is destroyed, and the next request then builds a new
    // one. The keys are added inside this branch so that each window built gets them once.
    if (!openSettings) {
        openSettings =
            new SettingsWindow(appEnvironment.settings(), appEnvironment.exclusions(), appEnvironment.cleanupHistory(),
                               links_, appEnvironment.clock(), appEnvironment.home());
        // The window and quit keys work here as in the main windows.
        MainMenus::addWindowKeys(*openSettings, commands_);
    }
    return *openSettings;
}

void KuvroApp::quit()
{
    // The windows get their close events first, while the event loop still runs.
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

void KuvroApp::listen(SingleInstance& instance)
{
    // With `this` as context the connection ends when either object is destroyed, so the lambda is
    // not called on an application that is gone.
    connect(&instance, &SingleInstance::newWindowRequested, this, [this](const LaunchActivation& launch) {
        openWindow(KVNavTab::overview, launch, LaunchFeedback::Origin::laterLaunch);
    });
}
