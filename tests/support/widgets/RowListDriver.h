#pragma once

#include "EventLoop.h"
#include "RowPartPrinter.h"

#include "screens/common/RowDelegate.h"
#include "screens/common/RowListView.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QStringList>

#include <gtest/gtest.h>

// Drives a RowListView as a user would: clicks, double clicks and menus on
// a row picked by its title (or, for the list's own tests, its position),
// and reads what the rows show.
namespace RowListDriver {

inline QStringList column(const RowListView* list, int role = Qt::DisplayRole)
{
    QStringList texts;
    if (!list->model())
        return texts;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        texts << list->model()->index(row, 0).data(role).toString();
    return texts;
}

// The row whose display text is `name`, or -1.
inline int rowNamed(const RowListView* list, const QString& name)
{
    return int(column(list).indexOf(name));
}

inline QPoint pointIn(const RowListView* list, int row, RowListView::Part part)
{
    const QRect rect = list->rowRect(row);
    if (part == RowListView::Part::checkbox) {
        const auto* delegate = qobject_cast<const RowDelegate*>(list->itemDelegate());
        return delegate->checkboxRect(rect, list->model()->index(row, 0)).center();
    }
    // Well right of any checkbox.
    return QPoint(rect.left() + rect.width() * 2 / 3, rect.center().y());
}

inline void mouse(RowListView* list, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &event);
}

inline void pressAndRelease(RowListView* list, int row, RowListView::Part part)
{
    const QPoint at = pointIn(list, row, part);
    mouse(list, QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(list, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// A click, and its effect: on the body of a row that opens on a double click
// it acts once the double-click interval has passed.
inline void click(RowListView* list, int row, RowListView::Part part = RowListView::Part::body)
{
    pressAndRelease(list, row, part);
    EventLoop::spinUntil([list] { return !list->hasPendingClick(); });
}

// As Qt delivers a double click: press, release (a click), double-click, release.
inline void doubleClick(RowListView* list, int row, RowListView::Part part = RowListView::Part::body)
{
    pressAndRelease(list, row, part);
    const QPoint at = pointIn(list, row, part);
    mouse(list, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    mouse(list, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

inline QMenu* openMenu(RowListView* list, int row)
{
    return list->popUpMenu(list->model()->index(row, 0),
                           list->viewport()->mapToGlobal(pointIn(list, row, RowListView::Part::body)));
}

// The row titled `title` (its display text); the test fails, naming the
// titles there are, when no row has it, and -1 is returned.
inline int rowTitled(const RowListView* list, const QString& title)
{
    const int row = rowNamed(list, title);
    if (row < 0)
        ADD_FAILURE() << "no row titled \"" << title.toStdString()
                      << "\" among: " << column(list).join(", ").toStdString();
    return row;
}

// The header row of the group titled `title` (a cleanup category): its
// display text is the title, alone or followed by " · " and what it holds.
// The test fails when there is none, and -1 is returned.
inline int headerTitled(const RowListView* list, const QString& title)
{
    const QStringList titles = column(list);
    for (int row = 0; row < titles.size(); ++row) {
        if (titles[row] == title || titles[row].startsWith(title + QStringLiteral(" · ")))
            return row;
    }
    ADD_FAILURE() << "no header titled \"" << title.toStdString() << "\" among: " << titles.join(", ").toStdString();
    return -1;
}

// click(), doubleClick() and openMenu() on the row titled `title`.
inline void click(RowListView* list, const QString& title, RowListView::Part part = RowListView::Part::body)
{
    if (const int row = rowTitled(list, title); row >= 0)
        click(list, row, part);
}

inline void doubleClick(RowListView* list, const QString& title, RowListView::Part part = RowListView::Part::body)
{
    if (const int row = rowTitled(list, title); row >= 0)
        doubleClick(list, row, part);
}

inline QMenu* openMenu(RowListView* list, const QString& title)
{
    const int row = rowTitled(list, title);
    return row < 0 ? nullptr : openMenu(list, row);
}

// Lets the layouts take the last changes: each layout that changes size asks
// the one around it in an event of its own, so a change inside a screen's
// column takes a few turns of the event loop to reach the scroll area.
inline void settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

// Whether `list` shows exactly the rows its model holds: as tall as those
// rows are by its delegate (the last row's divider left out), every row
// inside it, and the list whole inside its parent.
inline ::testing::AssertionResult showsEveryRow(const RowListView* list)
{
    const auto* delegate = qobject_cast<const RowDelegate*>(list->itemDelegate());
    if (!list->model() || !delegate)
        return ::testing::AssertionFailure() << "no model or no row delegate";
    if (!list->isVisible())
        return ::testing::AssertionFailure() << "the list is hidden";
    const int rows = list->model()->rowCount();
    int height = 0;
    for (int row = 0; row < rows; ++row)
        height += delegate->rowHeight(list->model()->index(row, 0));
    if (rows > 0)
        height -= delegate->lastRowTrim();
    if (list->height() != height)
        return ::testing::AssertionFailure()
               << "the list is " << list->height() << " points tall, its " << rows << " rows " << height;
    for (int row = 0; row < rows; ++row) {
        QRect shown = list->rowRect(row);
        const int own = delegate->rowHeight(list->model()->index(row, 0));
        if (!list->isMoving() && shown.height() != own)
            return ::testing::AssertionFailure()
                   << "row " << row << " stands " << shown.height() << " points tall, its own height " << own;
        if (row == rows - 1)
            shown.setBottom(shown.bottom() - delegate->lastRowTrim());
        if (shown.isEmpty() || !list->viewport()->rect().contains(shown))
            return ::testing::AssertionFailure() << "row " << row << " of " << rows << " lies outside the list";
    }
    if (!list->parentWidget()->rect().contains(list->geometry()))
        return ::testing::AssertionFailure() << "the list reaches out of its panel";
    return ::testing::AssertionSuccess() << rows << " rows";
}

inline QAccessibleInterface* rowInterface(RowListView* list, int row)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    return iface ? iface->child(row) : nullptr;
}

} // namespace RowListDriver
