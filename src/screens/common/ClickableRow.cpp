#include "screens/common/ClickableRow.h"

#include "design/DeliberateKeys.h"
#include "design/FocusRing.h"
#include "design/KVAccessibility.h"
#include "design/KVColor.h"
#include "design/KVPainter.h"

#include "screens/common/RowClickRule.h"
#include "screens/common/RowKeys.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

ClickableRow::ClickableRow(QWidget* content, QWidget* parent)
    : KVHoverRow(content, parent), clicks(new RowClickRule([this] { activate(); }, this))
{
    DeliberateKeys::install();
    // Reached with Tab; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    KVAccessibility::combine(this, QAccessible::ListItem);
    KVAccessibility::setSelected(this, false);
    KVAccessibility::setPressAction(this, [this] { activate(); });
}

ClickableRow::~ClickableRow()
{
    // An open menu stays with the window and keeps working on its own values.
}

void ClickableRow::setContextMenu(MenuBuilder builder)
{
    buildMenu = std::move(builder);
}

QMenu* ClickableRow::popUpContextMenu(const QPoint& globalPosition)
{
    if (!buildMenu)
        return nullptr;
    return rowMenu.popUp(this, buildMenu, globalPosition);
}

void ClickableRow::setSelected(bool selected)
{
    KVAccessibility::setSelected(this, selected);
}

bool ClickableRow::isSelected() const
{
    return KVAccessibility::isSelected(this);
}

void ClickableRow::setAccessibleRole(int role)
{
    KVAccessibility::setRole(this, static_cast<QAccessible::Role>(role));
}

void ClickableRow::activate()
{
    emit clicked();
}

bool ClickableRow::opensOnDoubleClick() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&ClickableRow::doubleClicked));
}

void ClickableRow::paintEvent(QPaintEvent* event)
{
    KVHoverRow::paintEvent(event);
    if (KVPainter::hasKeyboardFocus(this)) {
        QPainter painter(this);
        KVPainter::focusRing(painter, rect(), cornerRadius, KVColor::accent);
    }
}

void ClickableRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        KVHoverRow::mousePressEvent(event);
        return;
    }
    event->accept();
    clicks->press();
}

void ClickableRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        KVHoverRow::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    if (clicks->release(rect().contains(event->position().toPoint()), opensOnDoubleClick())
        == RowClickRule::Release::click)
        activate();
}

void ClickableRow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        KVHoverRow::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    if (clicks->secondPress(true))
        emit doubleClicked();
}

bool ClickableRow::isActivationKey(const QKeyEvent* event) const
{
    // Return presses the row only while its ring is drawn; else it is the
    // screen's (its default action).
    return hasFocus() && (RowKeys::isSpace(event) || (RowKeys::isReturn(event) && FocusRing::isDrawn(this)));
}

bool ClickableRow::event(QEvent* event)
{
    // The focused row takes Space and Return before any screen key does.
    // (Only the row itself: a control inside it keeps its own keys.)
    if (event->type() == QEvent::ShortcutOverride && isActivationKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return KVHoverRow::event(event);
}

void ClickableRow::keyPressEvent(QKeyEvent* event)
{
    if (!isActivationKey(event)) {
        KVHoverRow::keyPressEvent(event);
        return;
    }
    event->accept();
    // Only deliberate presses get here (DeliberateKeys). A click waiting
    // for a second one was a single click.
    clicks->actOnWaitingClick();
    activate();
}

void ClickableRow::contextMenuEvent(QContextMenuEvent* event)
{
    if (popUpContextMenu(event->globalPos()))
        event->accept();
    else
        event->ignore();
}

void ClickableRow::focusInEvent(QFocusEvent* event)
{
    KVHoverRow::focusInEvent(event);
    update();
}

void ClickableRow::focusOutEvent(QFocusEvent* event)
{
    KVHoverRow::focusOutEvent(event);
    update();
}
