#pragma once

#include "platform/Clock.h"

#include <QtGlobal>
#include <optional>

// Lets a report through at most once per interval of the monotonic clock;
// the first question is always answered yes. Each walk that reports gives
// its own interval. Not locked: a throttle shared by several threads is
// asked under the lock that also orders their reports.
class ProgressThrottle {
public:
    ProgressThrottle(const Clock& clock, qint64 intervalNanoseconds) : timeSource(&clock), interval(intervalNanoseconds)
    {
    }

    // True when a report is due now; the report is then counted as sent.
    bool isDue();

private:
    const Clock* timeSource; // a pointer, so that a list of throttles can grow
    qint64 interval;
    std::optional<qint64> lastReport;
};
