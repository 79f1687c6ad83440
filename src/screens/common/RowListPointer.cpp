/*
 * Turns the left button's presses, releases and double clicks, and every pointer move, into
 * signals about rows. A press stores the row and part it hit; the release tests its own point
 * against them and asks RowClickRule whether the click acts now, waits or does nothing. A waiting
 * click keeps its row in pendingClick until the rule calls clickPendingRow() or a double click
 * opens the row.
 */
#include "screens/common/RowListPointer.h"

#include "screens/common/RowClickRule.h"

#include <QMouseEvent>

#include <utility>

namespace {

// The events of the left button are the pointer's; the others are left to
// the list's parent.
bool takesButton(QMouseEvent* event)
{
    event->setAccepted(event->button() == Qt::LeftButton);
    return event->isAccepted();
}

} // namespace

RowListPointer::RowListPointer(HitTest hitTest, QObject* parent)
    : QObject(parent), hits(std::move(hitTest)), clicks(new RowClickRule([this] { clickPendingRow(); }, this))
{
}

RowPart RowListPointer::partAt(const QModelIndex& row, const QPoint& point) const
{
    return row.isValid() ? hits.partAt(row, point) : RowPart::body;
}

void RowListPointer::lookAt(const QPoint& point)
{
    const QModelIndex row = hits.rowAt(point);
    const bool onCheckbox = partAt(row, point) == RowPart::checkbox;
    emit pointed(row, onCheckbox ? row : QModelIndex());
    // A checkbox held down shows down while the pointer stays on it.
    if (pressedRow_ >= 0 && pressedPart == RowPart::checkbox)
        setCheckboxDown(row.isValid() && row.row() == pressedRow_ && onCheckbox);
}

void RowListPointer::setCheckboxDown(bool down)
{
    // Moves call this again and again; the signal goes out only when the state flips.
    if (down == checkboxDown)
        return;
    checkboxDown = down;
    if (pressedRow_ >= 0)
        emit checkboxDownChanged(pressedRow_);
}

void RowListPointer::press(QMouseEvent* event)
{
    if (!takesButton(event))
        return;
    clicks->press();
    const QPoint point = event->position().toPoint();
    const QModelIndex row = hits.rowAt(point);
    startPress(row, partAt(row, point));
}

void RowListPointer::startPress(const QModelIndex& row, RowPart part)
{
    // Set before setCheckboxDown(), which names the row in its signal from pressedRow_.
    pressedRow_ = row.isValid() ? row.row() : -1;
    pressedPart = part;
    setCheckboxDown(pressedRow_ >= 0 && pressedPart == RowPart::checkbox);
    if (pressedRow_ >= 0)
        emit pressStarted(pressedRow_);
}

void RowListPointer::release(QMouseEvent* event)
{
    if (!takesButton(event))
        return;
    // Comes before pressedRow_ is cleared, or no checkboxDownChanged would go out and the box
    // would stay painted down.
    setCheckboxDown(false);
    // Cleared before pressEnded, so a slot that reads pressedRow() gets -1 and paints the row at
    // rest.
    const int row = std::exchange(pressedRow_, -1);
    if (row >= 0)
        emit pressEnded(row);
    const QPoint point = event->position().toPoint();
    const QModelIndex under = hits.rowAt(point);
    // Row and part must both match: pressed on the checkbox of row 3 and released on its body is
    // no click.
    const bool onPressed = row >= 0 && under.isValid() && under.row() == row && partAt(under, point) == pressedPart;
    const bool opens = onPressed && pressedPart == RowPart::body && hits.opensOnDoubleClick(under);
    switch (clicks->release(onPressed, opens)) {
    case RowClickRule::Release::nothing:
        return;
    case RowClickRule::Release::waitForSecond:
        pendingClick = QPersistentModelIndex(under);
        return;
    case RowClickRule::Release::click:
        emit activated(row, pressedPart);
        return;
    }
}

void RowListPointer::doubleClick(QMouseEvent* event)
{
    if (!takesButton(event))
        return;
    const QPoint point = event->position().toPoint();
    const QModelIndex row = hits.rowAt(point);
    const RowPart part = partAt(row, point);
    const bool onPending =
        hasPendingClick() && row.isValid() && pendingClick.row() == row.row() && part == RowPart::body;
    // Qt sends a double click in place of the second press, so two quick clicks on different rows
    // arrive here too; the second then starts an ordinary press.
    if (!clicks->secondPress(onPending)) {
        startPress(row, part);
        return;
    }
    // The first click never acted: the row opens and stays as it was. (No
    // press holds: the waiting click's release ended it.)
    pendingClick = QPersistentModelIndex();
    emit opened(row.row());
}

void RowListPointer::move(QMouseEvent* event)
{
    pointer = event->position().toPoint();
    lookAt(*pointer);
    event->accept();
}

void RowListPointer::leave()
{
    // Forgotten first, so rowsMoved() highlights nothing until the pointer moves over the list
    // again.
    pointer.reset();
    lookAt(QPoint(-1, -1));
}

void RowListPointer::rowsMoved()
{
    if (pointer)
        lookAt(*pointer);
}

void RowListPointer::actOnWaitingClick()
{
    clicks->actOnWaitingClick();
}

bool RowListPointer::hasPendingClick() const
{
    // The rule may still be waiting after the row has gone, which leaves the persistent index
    // invalid.
    return clicks->hasWaitingClick() && pendingClick.isValid();
}

void RowListPointer::clickPendingRow()
{
    // Emptied before the signal, so slots find no click pending.
    const QPersistentModelIndex row = std::exchange(pendingClick, QPersistentModelIndex());
    if (row.isValid())
        emit activated(row.row(), RowPart::body);
}
