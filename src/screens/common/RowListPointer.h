#pragma once

#include "screens/common/RowPart.h"

#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPoint>

#include <functional>
#include <optional>

class QMouseEvent;
class RowClickRule;

// The pointer over a list of rows, turned into signals: the list hands it
// its mouse events and a hit test (which row, and which part of it, is at a
// point; whether a row opens on a double click), and it says what they mean:
//
//  - a click on a row: activated(row, part), on the part it was pressed on
//    when released there;
//  - a double click on the body of a row that opens: opened(row), and
//    nothing else. The single click before it waits out the double-click
//    interval and acts only when no second click follows (RowClickRule), or
//    at once when another press or a key comes first (actOnWaitingClick);
//  - the row and checkbox under the pointer, whenever the pointer or the
//    rows under it move (pointed);
//  - a press starting on a row (pressStarted), and its end (pressEnded);
//    while the press holds a checkbox, it shows down as long as the pointer
//    stays on it (checkboxDownChanged, isCheckboxDown).
//
// Rows are the model's rows at the time; the click that waits follows its
// row through moves and is dropped when the row goes.
class RowListPointer : public QObject {
    Q_OBJECT

public:
    struct HitTest {
        // The row at a point of the list; invalid: none.
        std::function<QModelIndex(const QPoint& point)> rowAt;
        // The part of `row` at the point.
        std::function<RowPart(const QModelIndex& row, const QPoint& point)> partAt;
        // Whether a double click on the body of `row` opens it.
        std::function<bool(const QModelIndex& row)> opensOnDoubleClick;
    };

    explicit RowListPointer(HitTest hits, QObject* parent = nullptr);

    // The list's mouse events: those of the left button are taken, the
    // others ignored (moves are always taken).
    void press(QMouseEvent* event);
    void release(QMouseEvent* event);
    void doubleClick(QMouseEvent* event);
    void move(QMouseEvent* event);
    // The pointer left the list.
    void leave();
    // The rows moved under a pointer that stayed: what is under it is looked
    // at again.
    void rowsMoved();
    // A key came first: the single click waiting for a second one acts now.
    void actOnWaitingClick();

    // The row the button holds down, or -1.
    int pressedRow() const { return pressedRow_; }
    bool isCheckboxDown(int row) const { return checkboxDown && row >= 0 && row == pressedRow_; }
    // Whether a single click waits to see whether a second one follows.
    bool hasPendingClick() const;

signals:
    void activated(int row, RowPart part);
    void opened(int row);
    // The row under the pointer and the row whose checkbox is under it
    // (invalid: none), each time the pointer or the rows under it move.
    void pointed(const QModelIndex& row, const QModelIndex& checkbox);
    void pressStarted(int row);
    void pressEnded(int row);
    // The checkbox of `row` shows down, or no longer does.
    void checkboxDownChanged(int row);

private:
    void lookAt(const QPoint& point);
    void startPress(const QModelIndex& row, RowPart part);
    void setCheckboxDown(bool down);
    void clickPendingRow();
    RowPart partAt(const QModelIndex& row, const QPoint& point) const;

    HitTest hits;
    RowClickRule* clicks;
    // The pointer, while it is over the list.
    std::optional<QPoint> pointer;
    int pressedRow_ = -1;
    RowPart pressedPart = RowPart::body;
    bool checkboxDown = false;
    // The row of a single click waiting out the double-click interval.
    QPersistentModelIndex pendingClick;
};
