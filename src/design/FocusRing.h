#pragma once

class QWidget;

// Whether the user can see where the keyboard focus is. A control draws its
// focus ring while it has the focus and the window shows keyboard focus
// (KVPainter::hasKeyboardFocus: once the user has moved the focus with the
// keyboard, or a sheet has taken it); the ring is drawn where the user sees
// it only while the control is also on screen. Keys that press a control
// (Return on a focused button or row) act only where the ring is drawn.
namespace FocusRing {

// Whether `widget` is shown and some of it lies within every widget around
// it up to its window (not scrolled out of view, not cut away).
bool isOnScreen(const QWidget* widget);

// Whether `widget` has the keyboard focus with its ring drawn where the user
// sees it.
bool isDrawn(const QWidget* widget);

// From now on the window of `widget` shows the keyboard focus with a ring,
// as after a Tab.
void show(QWidget* widget);

} // namespace FocusRing
