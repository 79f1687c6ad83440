/*
 * Talks to an X server over xcb, waiting for the reply to each question it asks. The constructor
 * opens the connection, takes the first screen's root and makes a window of its own, which both
 * the work area announcement and the server time query write to. Property reads share one helper
 * that turns the name into an atom first. isConnected() has to hold before any other method is
 * called, since they use the connection as it is.
 */
#include "X11Inspector.h"

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// xcb hands over replies and events allocated with malloc, so free releases them. A null reply is
// held as null and nothing is freed.
template <typename Reply>
Owned<Reply> own(Reply* reply)
{
    return Owned<Reply>(reply, &std::free);
}

} // namespace

X11Inspector::X11Inspector(const QByteArray& display)
{
    xcb_connection_t* made = xcb_connect(display.constData(), nullptr);
    // xcb_connect returns an object even when it fails, and that object still has to be
    // disconnected. `connection` then stays null.
    if (xcb_connection_has_error(made)) {
        xcb_disconnect(made);
        return;
    }
    connection = made;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    root = screen->root;
    ownWindow = xcb_generate_id(connection);
    const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Input-only and never mapped, so nothing appears on the screen. Property changes are selected
    // here because serverTime() waits for one.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, ownWindow, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

X11Inspector::~X11Inspector()
{
    if (connection)
        xcb_disconnect(connection);
}

quint32 X11Inspector::atom(const QByteArray& name)
{
    // The 0 lets the server create an atom that does not exist yet.
    const auto reply = own(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr));
    return reply ? reply->atom : quint32(XCB_ATOM_NONE);
}

void X11Inspector::announceWorkArea(const QRect& workArea)
{
    const quint32 window = ownWindow;
    const quint32 check = atom("_NET_SUPPORTING_WM_CHECK");
    // The root names the check window and that window names itself: by this pair programs
    // recognise a running window manager under EWMH.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, check, XCB_ATOM_WINDOW, 32, 1, &window);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, ownWindow, check, XCB_ATOM_WINDOW, 32, 1, &window);
    const QByteArray name = "kuvro-test-wm";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, ownWindow, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                        uint32_t(name.size()), name.constData());
    const quint32 supported[] = {atom("_NET_WORKAREA"), atom("_NET_SUPPORTING_WM_CHECK")};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 2,
                        supported);
    // Left, top, width and height of one desktop: QRect(0, 30, 1280, 690) is sent as 0, 30, 1280,
    // 690.
    const quint32 area[] = {quint32(workArea.x()), quint32(workArea.y()), quint32(workArea.width()),
                            quint32(workArea.height())};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL, 32, 4, area);
    xcb_flush(connection);
}

QList<quint32> X11Inspector::mappedWindowsNamed(const QByteArray& name)
{
    QList<quint32> found;
    const auto tree = own(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (!tree)
        return found;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int index = 0; index < xcb_query_tree_children_length(tree.get()); ++index) {
        const xcb_window_t window = children[index];
        const auto attributes =
            own(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
        // A window may be destroyed after the tree was read; it then has no attributes and is
        // passed over.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        if (property(window, "WM_NAME", XCB_ATOM_STRING) == name)
            found.append(window);
    }
    return found;
}

std::optional<QByteArray> X11Inspector::property(quint32 window, const QByteArray& name, quint32 type)
{
    // The length counts 4-byte units, so at most 4096 bytes come back. A property stored under
    // another type yields an empty array, not nullopt.
    const auto reply = own(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom(name), type, 0, 1024), nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE)
        return std::nullopt;
    // The value's length in bytes, whatever its format.
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

std::optional<QByteArray> X11Inspector::text(quint32 window, const QByteArray& name)
{
    return property(window, name, atom("UTF8_STRING"));
}

std::optional<quint32> X11Inspector::cardinal(quint32 window, const QByteArray& name)
{
    const std::optional<QByteArray> value = property(window, name, XCB_ATOM_CARDINAL);
    // Also catches the empty value of a property that is no CARDINAL.
    if (!value || value->size() < 4)
        return std::nullopt;
    return *reinterpret_cast<const quint32*>(value->constData());
}

QRect X11Inspector::geometry(quint32 window)
{
    const auto shape = own(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    // The geometry reply is relative to the parent window, so the window's own origin is
    // translated to root coordinates.
    const auto moved = own(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr));
    if (!shape || !moved)
        return {};
    return QRect(moved->dst_x, moved->dst_y, shape->width, shape->height);
}

quint32 X11Inspector::serverTime()
{
    // A property change on a window of this client's is stamped with the
    // server's time.
    const quint32 stamp = atom("KUVRO_TEST_TIME");
    // Appending zero bytes leaves the value as it is but still raises a PropertyNotify.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, ownWindow, stamp, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const auto owned = own(event);
        // The top bit only marks events sent by another client.
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            // Changes made by announceWorkArea() arrive in the same queue and are skipped by their
            // atom.
            if (change->window == ownWindow && change->atom == stamp)
                return change->time;
        }
    }
    // Reached when the connection breaks and no more events can come.
    return 0;
}
