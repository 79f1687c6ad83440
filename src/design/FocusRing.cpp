/*
 * Tells whether the user can see the keyboard focus, by clipping a widget's rectangle to the
 * widgets around it, and switches a window to showing its focus.
 */
#include "design/FocusRing.h"

#include "design/KVPainter.h"

#include <QWidget>

namespace FocusRing {

bool isOnScreen(const QWidget* widget)
{
    if (!widget || !widget->isVisible())
        return false;
    if (widget->isWindow())
        return true;
    // The widget's rectangle in its window, cut by each widget around it.
    QRect shown = widget->rect().translated(widget->mapTo(widget->window(), QPoint(0, 0)));
    // In a viewport 200 high, a row 40 high at y 180 keeps 20 and counts as on screen; at y 200
    // nothing is left and the loop ends.
    for (const QWidget* around = widget->parentWidget(); around && !shown.isEmpty();
         around = around->isWindow() ? nullptr : around->parentWidget()) {
        const QPoint origin = around->isWindow() ? QPoint(0, 0) : around->mapTo(around->window(), QPoint(0, 0));
        shown &= around->rect().translated(origin);
    }
    return !shown.isEmpty();
}

bool isDrawn(const QWidget* widget)
{
    return widget && KVPainter::hasKeyboardFocus(widget) && isOnScreen(widget);
}

void show(QWidget* widget)
{
    QWidget* window = widget ? widget->window() : nullptr;
    if (!window || window->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    // Repaints the control that already has the focus, so that its ring need not wait for another
    // change.
    if (QWidget* focused = window->focusWidget())
        focused->update();
}

} // namespace FocusRing
