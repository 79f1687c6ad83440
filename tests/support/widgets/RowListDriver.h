#pragma once

#include "screens/common/RowDelegate.h"
#include "screens/common/RowListView.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QStringList>

// Drives a RowListView as a user would: clicks, double clicks and menus on
// a row by its position in the list, and reads what the rows show.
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

inline void click(RowListView* list, int row, RowListView::Part part = RowListView::Part::body)
{
    const QPoint at = pointIn(list, row, part);
    mouse(list, QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(list, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// As Qt delivers a double click: press, release (a click), double-click, release.
inline void doubleClick(RowListView* list, int row, RowListView::Part part = RowListView::Part::body)
{
    click(list, row, part);
    const QPoint at = pointIn(list, row, part);
    mouse(list, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    mouse(list, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

inline QMenu* openMenu(RowListView* list, int row)
{
    return list->popUpMenu(list->model()->index(row, 0), list->viewport()->mapToGlobal(pointIn(list, row, RowListView::Part::body)));
}

inline QAccessibleInterface* rowInterface(RowListView* list, int row)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    return iface ? iface->child(row) : nullptr;
}

} // namespace RowListDriver
