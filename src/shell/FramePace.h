#pragma once

#include <QtGlobal>
#include <optional>

// The pace of the updates a window feeds its screen: at most one a frame, so
// that figures which change faster than the screen can show them (a walk's
// reports) cost one layout and one paint a frame, not one a report. An
// update asked for a frame or more after the last one comes at once.
namespace FramePace {

inline constexpr int frameMilliseconds = 16;

// How long an update asked for `sinceLast` milliseconds after the last one
// (none yet: absent) waits.
int delayAfter(std::optional<qint64> sinceLast);

} // namespace FramePace
