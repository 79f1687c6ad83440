#pragma once

#include <QSize>
#include <QString>

class QWidget;

// How the application's top-level windows (main windows, the settings
// window) open and come forward on the desktop, X11 and Wayland alike.
namespace TopLevelWindow {

// What a window does on a screen too small for its minimum.
enum class Overflow {
    // It keeps its minimum, past the screen's edge if need be (a window of
    // fixed size).
    keepMinimum,
    // Its content scrolls: the window fits the screen, its minimum lowered
    // to the size it opens at.
    scroll,
};

// Sizes and places `window`, before it is shown, by WindowPlacement: on the
// screen of `launcher` (the window it was asked for from) when there is one,
// else on the screen under the pointer, else on the primary screen. Its
// minimum is the larger of its minimum size and its layout's minimum. The
// frame is that of another open window of the same kind when the desktop has
// told it (a main window opened from the settings window takes a main
// window's frame, not the settings window's), else assumed. (Wayland
// compositors place windows themselves: there only the size counts.)
void place(QWidget& window, QSize preferred, const QWidget* launcher, Overflow overflow = Overflow::keepMinimum);

// How a window that is open behind others comes in front. X11 lets a client
// raise its window and activate it (_NET_ACTIVE_WINDOW). Wayland lets it do
// neither without the compositor's leave: activation goes through
// xdg-activation (QWindow::requestActivate asks for a token with the last
// input event), which not every compositor offers. There a window that is
// open but not active is mapped again, with the window that asked as its
// transient parent: compositors place a newly mapped window on top, and keep
// a child above its parent.
enum class Restacking { raise, mapAgain };

// The restacking of the Qt platform named `platformName`.
Restacking restackingOf(const QString& platformName);

// Shows `window` in front of the application's other windows and asks the
// desktop to give it the keyboard, also when it is open behind another one,
// restacking it as the running platform allows. `asker` is the window the
// request came from, if any. A minimised window is restored.
void bringForward(QWidget& window, const QWidget* asker);
void bringForward(QWidget& window, const QWidget* asker, Restacking restacking);

// Undoes at once every request to maximise `window`, a window of fixed size.
// Its flags offer no Maximize and its minimum equals its maximum, so window
// managers and compositors that draw the frame offer none. Qt's own frame on
// Wayland (drawn where the compositor leaves the frame to the client) shows
// the button whatever the flags; a compositor that refuses to maximise such a
// window would otherwise leave the window in a maximised state it does not
// have, the button showing Restore. A compositor that maximises it all the
// same holds it to a size it cannot take: where windows are mapped again to
// come forward (Wayland), it is mapped again, in its normal state.
void refuseMaximize(QWidget& window);
void refuseMaximize(QWidget& window, Restacking restacking);

} // namespace TopLevelWindow
