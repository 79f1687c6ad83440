#pragma once

#include "settings/AppConfiguration.h"

#include <QString>
#include <functional>

class QMainWindow;
class QMenu;
class QUrl;

// The menu bar of a main window. File: "New Window" (Ctrl+N), "Settings…"
// (Ctrl+,), "Close Window" (Ctrl+W), "Quit" (Ctrl+Q). Help: "Kuvro Support"
// and "Kuvro Website" (each only when its link is set), "Check for Updates…"
// (disabled without a releases link) and "About Kuvro". A shortcut runs its
// command once per deliberate press (DeliberateKeys): holding Ctrl+N opens
// one window.
namespace MainMenus {

struct Commands {
    std::function<void()> newWindow;
    std::function<void()> showSettings;
    std::function<void()> showAbout;
    std::function<void()> quit;
    // Opens a link in the browser.
    std::function<void(const QUrl&)> openLink;
};

inline const QString fileTitle = QStringLiteral("&File");
inline const QString helpTitle = QStringLiteral("&Help");

// Fills the window's menu bar. "Close Window" closes `window`.
void install(QMainWindow& window, const AppConfiguration& links, const Commands& commands);

} // namespace MainMenus
