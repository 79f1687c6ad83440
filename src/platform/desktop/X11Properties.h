#pragma once

#include <QByteArray>
#include <QtGlobal>

class QWindow;

// Text properties of this program's own X11 windows, set through Qt's X
// connection: hints to the window manager that Qt has no call for. Where the
// program does not run on X11 (Wayland, offscreen) every call does nothing.
namespace X11Properties {

// Whether the program runs on Qt's X11 (xcb) plugin.
bool isAvailable();

// Sets the property `name` of `window`'s native window to `value`, of type
// UTF8_STRING (a window manager reads it as the window maps, or when it
// changes). The window must have its native window.
void setText(const QWindow& window, const char* name, const QByteArray& value);

} // namespace X11Properties
