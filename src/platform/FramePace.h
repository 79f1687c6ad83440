#pragma once

#include <QtGlobal>
#include <optional>

// The pace of everything that shows work as it goes (a walk's reports, a
// progress bar's fill, the window's figures): at most one update a frame, so
// that figures which change faster than the screen can show them cost one
// layout and one paint a frame, not one a report. An update asked for a
// frame or more after the last one comes at once.
namespace FramePace {

// A frame at 60 a second.
inline constexpr int frameMilliseconds = 16;

// How long an update asked for `sinceLast` milliseconds after the last one
// (none yet: absent) waits.
int delayAfter(std::optional<qint64> sinceLast);

} // namespace FramePace
