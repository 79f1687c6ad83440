#pragma once

#include "design/KeyPressHistory.h"

#include <QObject>

class QKeyEvent;

// The one rule every key binding of the application goes through: a key
// acts only on a deliberate press (KeyPressHistory), never on a repeat,
// flagged or not. Installed on the application, it sees every key event
// before any widget, shortcut or menu action does, and
//  - records every press and release in the history;
//  - holds back the shortcut (QShortcut, a menu's QAction, a mnemonic) that
//    a press which is not deliberate would activate: the screens' keys
//    (ScreenKey), the menu commands and the application shortcuts;
//  - holds back such a press of Return, Enter, Escape, Space, Select and the
//    menu keys (Menu, Shift+F10), the keys that confirm and cancel sheets and
//    dialogs, activate list rows, press focused buttons, submit fields and
//    open context menus (Space still types into a text field; other keys,
//    such as arrows, Tab, letters and Backspace, repeat as usual);
//  - lets Return and Enter (the keypad's too) press the button that shows
//    the focus ring (FocusRing::isDrawn), as Space does: the button takes the
//    key before any shortcut, sheet or dialog, so a screen's or sheet's
//    default action (ScreenKey, KVSheetPresenter) runs on Return only where
//    no button shows the ring (the focus on a list row, a field, nothing, or
//    on a button with no ring drawn). What shows the focus ring is what
//    Return presses, as on Linux desktops, and Return never presses a
//    control whose ring is not drawn;
//  - shows the focus ring in a window whose focus moved as Tab or a
//    shortcut moves it (Qt's own rule, also for a focus code moves with
//    such a reason: Escape from a search field to its list);
//  - turns auto-default off on every push button as it is polished, so that
//    Return in a dialog or pane presses no button merely for having had the
//    focus or coming first: Return in a text field runs that field's own
//    action only;
//  - takes every key as up when the application loses the keyboard.
//
// A key held since before its target (a view's key, a sheet's default or
// cancel button, a focused button, a list row, a menu command) appeared or
// became enabled is
// down in the history, so none of its presses until it is released acts on
// that target: what reaches it can only be repeats.
//
// Every key binding installs it as it is made (install() does nothing the
// second time), and main() does so before the first window.
class DeliberateKeys : public QObject {
    Q_OBJECT

public:
    // Installs the rule on the running application, once.
    static void install();
    static bool isInstalled();

    // Every key is taken as up from now on (tests start from a clean slate).
    static void forgetHeldKeys();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit DeliberateKeys(QObject* parent);

    bool recordPress(const QKeyEvent& key);
    void forget();

    KeyPressHistory history;
    // The press being delivered and its verdict, for the shortcut it
    // activates.
    quint64 pressedKey = 0;
    bool pressIsDeliberate = true;
};
