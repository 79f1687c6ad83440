#pragma once

#include <QByteArray>
#include <QObject>

class QWidget;

// Asks the desktop for a dark frame around every top-level window of the
// application, to match its dark content, where the desktop offers one:
//  - on X11, _GTK_THEME_VARIANT "dark", which mutter and several X11 window
//    managers read for the title bar;
//  - on X11 under KDE, _KDE_NET_WM_COLOR_SCHEME naming the Breeze Dark colour
//    scheme file, which KWin's decorations read, when that file is installed.
// Where the desktop offers none (Wayland, which has no such hint, offscreen)
// nothing is done. Installed on the application, it marks each window as
// its native window is made, before the window manager first sees it mapped.
class DarkFrame : public QObject {
    Q_OBJECT

public:
    static constexpr const char* gtkVariantProperty = "_GTK_THEME_VARIANT";
    static constexpr const char* kdeColorSchemeProperty = "_KDE_NET_WM_COLOR_SCHEME";

    // Installs the rule on the running application, once.
    static void install();

    // Marks `window`, a top-level widget with its native window, now.
    static void mark(QWidget& window);

    // The Breeze Dark colour scheme file among the installed ones, or empty.
    static QByteArray darkColorScheme();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
