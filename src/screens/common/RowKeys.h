#pragma once

#include <QKeyEvent>

// The keys a focused row answers, pressed without modifiers (the keypad's
// aside): Space ticks or presses it, Return and Enter press it, the Menu key
// and Shift+F10 open its menu.
namespace RowKeys {

inline Qt::KeyboardModifiers modifiers(const QKeyEvent* event)
{
    return event->modifiers() & ~Qt::KeypadModifier;
}

inline bool isSpace(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Space && modifiers(event) == Qt::NoModifier;
}

inline bool isReturn(const QKeyEvent* event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers(event) == Qt::NoModifier;
}

inline bool isMenu(const QKeyEvent* event)
{
    return (event->key() == Qt::Key_Menu && modifiers(event) == Qt::NoModifier)
           || (event->key() == Qt::Key_F10 && modifiers(event) == Qt::ShiftModifier);
}

} // namespace RowKeys
