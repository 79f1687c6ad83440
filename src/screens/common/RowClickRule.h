#pragma once

#include <QObject>

#include <functional>

class QTimer;

// What the presses of a row's pointer button mean, for a list row and a row
// widget alike. The owner tells the rule of each press, release and second
// press of a double click, and what they land on; the rule answers what they
// do:
//
//  - a press and a release on the same target (a row, or a part of it) is a
//    click, acted on at once, unless the target opens on a double click:
//    then the click waits out the double-click interval, so the first click
//    of a double click never acts even for a moment. It acts when the
//    interval passes without a second click (waitingClickDue), or at once
//    when another press or a key comes first (actOnWaitingClick);
//  - the second press of a double click on the waiting target opens it,
//    and the click it ends does nothing; anywhere else it is the press of
//    one more click;
//  - a release away from the pressed target does nothing.
//
// The rule holds no target: the owner keeps the one it waits for.
class RowClickRule : public QObject {
    Q_OBJECT

public:
    enum class Release { nothing, click, waitForSecond };

    // `waitingClickDue` acts on the waiting click (the owner's target).
    explicit RowClickRule(std::function<void()> waitingClickDue, QObject* parent = nullptr);

    void press();
    // The release of the pointer button; `onPressedTarget` whether it is
    // over what the press was, `opens` whether that opens on a double click.
    Release release(bool onPressedTarget, bool opens);
    // The second press of a double click; `onWaitingTarget` whether it
    // is on the target whose click waits. True when it opens that target.
    bool secondPress(bool onWaitingTarget);

    // Acts on the click waiting for a second one, if any.
    void actOnWaitingClick();
    bool hasWaitingClick() const { return hasWaitingClick_; }
    // Forgets the waiting click, without acting (its target went).
    void dropWaitingClick();

private:
    std::function<void()> waitingClickDue;
    QTimer* timer;
    bool pressed = false;
    // The release that ends a double click that opened is not a click.
    bool inDoubleClick = false;
    bool hasWaitingClick_ = false;
};
