#pragma once

#include "settings/AppConfiguration.h"

#include <QString>

class MenuCommands;
class QAction;
class QMainWindow;
class QMenu;
class QUrl;
class QWidget;

// The menu bar of a main window. File: "New Window" (Ctrl+N), "Settings…"
// (Ctrl+,), "Close Window" (Ctrl+W), "Quit" (Ctrl+Q). Help: "Kuvro Support"
// and "Kuvro Website" (each only when its link is set), "Check for Updates…"
// (disabled without a releases link) and "About Kuvro".
//
// The window commands of the File menu work from every window of the
// application: a window without menus (the settings window) takes them as
// its own keys (addWindowKeys). Each acts where the keyboard is: "Close
// Window" closes the window it belongs to, the one that has focus. A
// shortcut runs its command once per deliberate press (DeliberateKeys):
// holding Ctrl+N opens one window. Every command but "Close Window" goes
// out as a signal of the MenuCommands given.
namespace MainMenus {

inline const QString fileTitle = QStringLiteral("&File");
inline const QString helpTitle = QStringLiteral("&Help");

// Fills the window's menu bar. "Close Window" closes `window`.
void install(QMainWindow& window, const AppConfiguration& links, MenuCommands& commands);

// Gives `window` the keys of the File menu's commands (Ctrl+N, Ctrl+,,
// Ctrl+W closing `window`, Ctrl+Q) for a window that has no menu bar.
// Returns the actions, in menu order.
QList<QAction*> addWindowKeys(QWidget& window, MenuCommands& commands);

} // namespace MainMenus
