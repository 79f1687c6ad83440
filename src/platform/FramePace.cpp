#include "platform/FramePace.h"

#include <algorithm>

int FramePace::delayAfter(std::optional<qint64> sinceLast)
{
    // A clock that went back counts as a frame gone by.
    if (!sinceLast || *sinceLast < 0)
        return 0;
    return int(std::max<qint64>(0, frameMilliseconds - *sinceLast));
}
