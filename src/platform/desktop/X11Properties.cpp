/*
 * Writes text properties with raw xcb calls on the connection Qt already holds, which stays Qt's
 * to close.
 */
#include "platform/desktop/X11Properties.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace X11Properties {

namespace {

xcb_connection_t* connection()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* x, const char* name)
{
    // The 0 asks the server to create the atom when it does not exist; the call waits for the
    // reply, which must be freed here.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

} // namespace

bool isAvailable()
{
    return connection() != nullptr;
}

void setText(const QWindow& window, const char* name, const QByteArray& value)
{
    xcb_connection_t* x = connection();
    // Without the handle test, winId() would create the native window itself.
    if (!x || !window.handle())
        return;
    const xcb_atom_t property = atom(x, name);
    const xcb_atom_t utf8 = atom(x, "UTF8_STRING");
    if (property == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE)
        return;
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), property, utf8, 8,
                        uint32_t(value.size()), value.constData());
    // xcb buffers requests, so the change would otherwise wait for a later flush.
    xcb_flush(x);
}

} // namespace X11Properties
