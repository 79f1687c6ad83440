/*
 * Opens its own X connection, selects property changes on the root window, and rebuilds startup
 * notification texts from the client messages that arrive there. The constructor does all the
 * setup and sets isListening_ last, so after a failed connection or a missing atom received()
 * returns an empty list without touching the connection. Nothing is read in the background: each
 * call to received() drains the events queued since the last one.
 */
#include "StartupMessages.h"

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

quint32 internAtom(xcb_connection_t* connection, const QByteArray& name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, name.size(), name.constData()), nullptr),
        &std::free);
    // A null reply, from an X error or a lost connection, becomes XCB_ATOM_NONE, which keeps
    // isListening_ false.
    return reply ? reply->atom : quint32(XCB_ATOM_NONE);
}

} // namespace

StartupMessages::StartupMessages(const QByteArray& display)
{
    connection = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(connection))
        return;
    beginType = internAtom(connection, "_NET_STARTUP_INFO_BEGIN");
    continueType = internAtom(connection, "_NET_STARTUP_INFO");
    // The messages go to the root window for clients that listen for its
    // property changes.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    const xcb_void_cookie_t selected = xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask);
    // Waiting for the check makes a round trip, so the server has handled the selection before the
    // constructor returns.
    std::free(xcb_request_check(connection, selected));
    isListening_ = beginType != quint32(XCB_ATOM_NONE) && continueType != quint32(XCB_ATOM_NONE);
}

StartupMessages::~StartupMessages()
{
    // xcb_connect() returns a non-null connection even on failure, and that one must be
    // disconnected too.
    xcb_disconnect(connection);
}

const QList<QByteArray>& StartupMessages::received()
{
    if (!isListening_)
        return messages;
    // Polling does not block; a text whose end has not arrived stays in partial for the next call.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        // The top bit marks events sent by another client, so it is masked off before comparing.
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (message->type == beginType)
                partial.clear();
            if ((message->type == beginType || message->type == continueType) && message->format == 8) {
                // A 45-byte text takes three messages: 20, 20, then 5 bytes and the NUL, after
                // which the padding is skipped.
                for (const char byte : message->data.data8) {
                    if (byte == '\0') {
                        messages.append(partial);
                        partial.clear();
                        break;
                    }
                    partial.append(byte);
                }
            }
        }
        std::free(event);
    }
    return messages;
}
