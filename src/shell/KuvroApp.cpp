#include "shell/KuvroApp.h"

#include "shell/AppEnvironment.h"
#include "settings/SettingsWindow.h"
#include "shell/MainWindow.h"
#include "shell/SingleInstance.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>

KuvroApp::KuvroApp(AppEnvironment& environment, AppConfiguration links, QObject* parent)
    : QObject(parent), m_environment(environment), m_links(std::move(links))
{
    // The monitor pauses while another application is active.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this, previous = QGuiApplication::applicationState()](Qt::ApplicationState state) mutable {
                if (state == Qt::ApplicationActive && previous != Qt::ApplicationActive)
                    emit m_environment.activity().becameActive();
                else if (state != Qt::ApplicationActive && previous == Qt::ApplicationActive)
                    emit m_environment.activity().resignedActive();
                previous = state;
            });
}

KuvroApp::~KuvroApp()
{
    for (const QPointer<MainWindow>& window : m_windows)
        delete window.data();
    delete m_settingsWindow.data();
}

MainWindow* KuvroApp::openWindow(KVNavTab tab)
{
    auto* window = new MainWindow(m_environment, m_links, commands(), tab);
    m_windows.removeIf([](const QPointer<MainWindow>& open) { return open.isNull(); });
    m_windows.append(window);
    window->show();
    return window;
}

QList<MainWindow*> KuvroApp::windows() const
{
    QList<MainWindow*> open;
    for (const QPointer<MainWindow>& window : m_windows) {
        if (window)
            open.append(window.data());
    }
    return open;
}

void KuvroApp::showSettings()
{
    if (!m_settingsWindow) {
        m_settingsWindow = new SettingsWindow(m_environment.settings(), m_environment.exclusions(),
                                              m_environment.cleanupHistory(), m_links);
        // The window and quit keys work here as in the main windows.
        MainMenus::addWindowKeys(*m_settingsWindow, commands());
    }
    m_settingsWindow->present();
}

void KuvroApp::showAbout()
{
    showSettings();
    m_settingsWindow->present(SettingsTab::Pane::about);
}

void KuvroApp::quit()
{
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

void KuvroApp::listen(SingleInstance& instance)
{
    connect(&instance, &SingleInstance::newWindowRequested, this, [this] { openWindow(); });
}

MainMenus::Commands KuvroApp::commands()
{
    MainMenus::Commands commands;
    commands.newWindow = [this] { openWindow(); };
    commands.showSettings = [this] { showSettings(); };
    commands.showAbout = [this] { showAbout(); };
    commands.quit = [this] { quit(); };
    commands.openLink = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return commands;
}
