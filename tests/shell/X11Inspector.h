#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <optional>

struct xcb_connection_t;

// A client of an X display that looks at other programs' windows, and plays
// the part of a window manager that says what its panels leave free: what a
// test asks of the real program's windows on Xvfb.
class X11Inspector {
public:
    // Connects to `display` (as DISPLAY names it).
    explicit X11Inspector(const QByteArray& display);
    ~X11Inspector();
    X11Inspector(const X11Inspector&) = delete;
    X11Inspector& operator=(const X11Inspector&) = delete;

    bool isConnected() const { return connection != nullptr; }

    // Announces a window manager that keeps `workArea` of the screen free of
    // panels (_NET_SUPPORTING_WM_CHECK, _NET_SUPPORTED, _NET_WORKAREA), as
    // programs read it when they start.
    void announceWorkArea(const QRect& workArea);

    // The mapped top-level windows whose WM_NAME is `name`, in stacking order.
    QList<quint32> mappedWindowsNamed(const QByteArray& name);

    // The text of a window's property, absent when it has none.
    std::optional<QByteArray> text(quint32 window, const QByteArray& property);
    // The first number of a window's CARDINAL property.
    std::optional<quint32> cardinal(quint32 window, const QByteArray& property);
    // A window's geometry on the screen.
    QRect geometry(quint32 window);

    // The X server's time now.
    quint32 serverTime();

private:
    quint32 atom(const QByteArray& name);
    std::optional<QByteArray> property(quint32 window, const QByteArray& name, quint32 type);

    xcb_connection_t* connection = nullptr;
    quint32 root = 0;
    quint32 ownWindow = 0;
};
