#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>

#include <QAbstractButton>
class QShortcut;
class QWidget;

// A key that presses a button of a screen: Return for the screen's default
// action, Escape for its cancel action, Ctrl+R for "Scan again", "Refresh" and
// the like.
//
//  - The key is live only while `view` is shown and enabled (a window
//    shortcut owned by the view), so of the screens and state views that are
//    swapped in and out exactly one default action is live at a time. (Two
//    live shortcuts for one key make Qt fire neither.)
//  - It presses the button (a real click(), so the button's clicked signal
//    runs) only while the button is visible and enabled, and never while an
//    in-window sheet covers it: a shown sheet keeps Return and Escape to
//    itself (KVSheetPresenter), and Ctrl+R does nothing under it.
//  - Only a deliberate press presses it (DeliberateKeys, which every key
//    binding goes through): a repeat, flagged as one or not, does nothing,
//    and neither does a key held since before the view appeared, so
//    holding Return presses once.
//  - A focused control that takes the key itself gets it first: a button
//    or a ClickableRow that shows the focus ring takes Return (DeliberateKeys,
//    FocusRing), so the default action runs on Return wherever no ring is
//    drawn on a button or row (a list row, a field, nothing, or a control
//    that has the focus without a visible ring).
//
// The ScreenKey is a child of `view` and goes with it.
//
// Usage: ScreenKey::defaultAction(cleanButton, resultsView);
//        ScreenKey::refresh(scanAgainButton, resultsView);
class ScreenKey : public QObject {
    Q_OBJECT

public:
    ScreenKey(const QList<QKeySequence>& keys, QAbstractButton* button, QWidget* view);

    // Return and keypad Enter.
    static ScreenKey* defaultAction(QAbstractButton* button, QWidget* view);
    // Escape.
    static ScreenKey* cancel(QAbstractButton* button, QWidget* view);
    // Ctrl+R.
    static ScreenKey* refresh(QAbstractButton* button, QWidget* view);

    // Presses the button when it may be pressed now; whether it was.
    bool press();
    // Whether the button is visible, enabled and not under a shown sheet.
    bool canPress() const;

    QAbstractButton* button() const { return button_; }
    QList<QKeySequence> keys() const;

private:
    QPointer<QAbstractButton> button_;
    QShortcut* shortcut;
};
