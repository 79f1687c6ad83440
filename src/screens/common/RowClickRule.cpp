#include "screens/common/RowClickRule.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTimer>

#include <utility>

RowClickRule::RowClickRule(std::function<void()> due, QObject* parent)
    : QObject(parent), waitingClickDue(std::move(due)), timer(new QTimer(this))
{
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &RowClickRule::actOnWaitingClick);
}

void RowClickRule::press()
{
    // A new press, not the second of a double click: a click still waiting
    // for one was a single click.
    actOnWaitingClick();
    pressed = true;
    inDoubleClick = false;
}

RowClickRule::Release RowClickRule::release(bool onPressedTarget, bool opens)
{
    const bool wasPressed = std::exchange(pressed, false);
    if (std::exchange(inDoubleClick, false) || !wasPressed || !onPressedTarget)
        return Release::nothing;
    if (!opens)
        return Release::click;
    // Acts once it is clear that no second click follows.
    hasWaitingClick_ = true;
    timer->start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    return Release::waitForSecond;
}

bool RowClickRule::secondPress(bool onWaitingTarget)
{
    if (!hasWaitingClick_ || !onWaitingTarget) {
        // The press of one more click.
        press();
        return false;
    }
    // The first click never acted: the target opens and stays as it was.
    dropWaitingClick();
    pressed = false;
    inDoubleClick = true;
    return true;
}

void RowClickRule::actOnWaitingClick()
{
    timer->stop();
    if (std::exchange(hasWaitingClick_, false))
        waitingClickDue();
}

void RowClickRule::dropWaitingClick()
{
    timer->stop();
    hasWaitingClick_ = false;
}
