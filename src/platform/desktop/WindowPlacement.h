#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QScreen;

// Where a top-level window opens: inside the part of a screen that panels and
// docks leave free, centred, at its preferred size when that fits with the
// window's frame, and never below its minimum. Every size is in logical
// pixels (the screen's scale already applied), so one rule serves a 1280×720
// screen and a 2560×1440 one at scale 2 alike.
namespace WindowPlacement {

// A window's content sizes (its frame left out) and the frame the desktop
// adds around the content: title bar and borders.
struct Request {
    QSize preferred;
    QSize minimum;
    QMargins frame;
    // Whether the content scrolls below its minimum: the window then never
    // grows past the area to keep it. A window that does not keeps its
    // minimum, on screen or not.
    bool scrollsBelowMinimum = false;
};

// The frame assumed while the desktop has not said what it adds: a title bar
// as tall as the common desktops' tallest and thin borders.
inline constexpr QMargins assumedFrame{4, 38, 4, 4};

// Room kept free, in all, across the width and across the height of a screen
// whose desktop does not tell what its panels cover (Wayland gives clients no
// work area): a top bar, a bottom panel or a dock fits in it.
inline constexpr int panelAllowance = 48;

// The part of a screen a window may cover: `available` as the desktop
// reports it, or, when `reported` is false, `available` less the panel
// allowance, half of it at each edge.
QRect usableArea(const QRect& available, bool reported);

// The part of `screen` a window may cover: its available geometry, reported
// by the desktop on X11 (its work area) and not on Wayland.
QRect usableArea(const QScreen& screen);

// The window's content geometry in `area`. Each side takes the preferred
// length, shrunk to what fits in `area` with the frame, but never below the
// minimum, unless the content scrolls below it: then never past what fits.
// The window, frame included, is centred in `area`; a window that is longer
// than `area` even at its minimum starts at the area's top or left edge
// instead, so that its title bar and top-left corner stay on screen.
QRect contentGeometry(const Request& request, const QRect& area);

} // namespace WindowPlacement
