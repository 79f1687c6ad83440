#pragma once

#include <QIcon>
#include <QList>

// The icon every window of the program carries: the application icon at the
// sizes X11 window managers are handed (_NET_WM_ICON), from PNG renderings
// of its SVG made at build time and compiled in. PNG is read by Qt itself,
// so setting the icon loads no Qt SVG and no icon-engine or image-format
// plugin.
namespace WindowIcon {

// The sizes compiled in, in pixels (square).
QList<int> sizes();

QIcon make();

} // namespace WindowIcon
