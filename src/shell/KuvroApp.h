#pragma once

#include "design/KVNavTab.h"
#include "shell/MainMenus.h"
#include "shell/MenuLinks.h"

#include <QList>
#include <QObject>
#include <QPointer>

class AppEnvironment;
class MainWindow;

// The application: opens main windows over the one environment, gives them
// their menus, and carries out the menu commands. The application quits when
// its last window closes (or on Quit).
class KuvroApp : public QObject {
    Q_OBJECT

public:
    KuvroApp(AppEnvironment& environment, MenuLinks links, QObject* parent = nullptr);
    ~KuvroApp() override;

    const MenuLinks& links() const { return m_links; }

    // A new main window on the Overview (or `tab`), shown.
    MainWindow* openWindow(KVNavTab tab = KVNavTab::overview);
    // The main windows still open, oldest first.
    QList<MainWindow*> windows() const;

    void showSettings();
    void showAbout();
    // Closes every window, then ends the event loop.
    void quit();

    // The commands a window's menus call.
    MainMenus::Commands commands();

private:
    AppEnvironment& m_environment;
    MenuLinks m_links;
    QList<QPointer<MainWindow>> m_windows;
};
