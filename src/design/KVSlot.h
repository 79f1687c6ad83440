#pragma once

#include <QWidget>

// Views with a slot for a caller's widget (a panel's content, a header's
// trailing view, an empty state's action) fill it through here.
namespace KVSlot {

// Puts `widget` into the slot whose current widget is `current`: the old one
// is deleted, the new one (unless nullptr) is handed to `place`, which adds it
// to the view's layout.
template <typename Place>
void replace(QWidget*& current, QWidget* widget, Place place)
{
    if (current == widget)
        return;
    delete current;
    current = widget;
    if (current)
        place(current);
}

} // namespace KVSlot
