#include "platform/desktop/WindowPlacement.h"

#include "platform/desktop/QtPlatform.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace WindowPlacement {

namespace {

// One side's length: the preferred one when it fits in `room`, else the
// room, but never below the minimum; for content that scrolls, never past
// the room either (nor below one pixel).
int fittedLength(int preferred, int minimum, int room, bool scrolls)
{
    const int length = std::max(minimum, std::min(preferred, room));
    return scrolls ? std::max(1, std::min(length, room)) : length;
}

// Where a window of `length` (frame included) starts in an area from `start`
// of `extent`: centred when it fits, else at the start.
int centredStart(int start, int extent, int length)
{
    return length <= extent ? start + (extent - length) / 2 : start;
}

} // namespace

QRect usableArea(const QRect& available, bool reported)
{
    if (reported)
        return available;
    constexpr int half = panelAllowance / 2;
    return available.marginsRemoved(QMargins(half, half, panelAllowance - half, panelAllowance - half));
}

QRect usableArea(const QScreen& screen)
{
    const QRect available = screen.availableGeometry();
    const bool reported = available != screen.geometry() || !QtPlatform::isWayland(QGuiApplication::platformName());
    return usableArea(available, reported);
}

QRect contentGeometry(const Request& request, const QRect& area)
{
    const QMargins& frame = request.frame;
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    const bool scrolls = request.scrollsBelowMinimum;
    const QSize size(
        fittedLength(request.preferred.width(), request.minimum.width(), area.width() - frameWidth, scrolls),
        fittedLength(request.preferred.height(), request.minimum.height(), area.height() - frameHeight, scrolls));
    const QPoint frameTopLeft(centredStart(area.left(), area.width(), size.width() + frameWidth),
                              centredStart(area.top(), area.height(), size.height() + frameHeight));
    return QRect(frameTopLeft + QPoint(frame.left(), frame.top()), size);
}

} // namespace WindowPlacement
