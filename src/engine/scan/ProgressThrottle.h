#pragma once

#include "platform/Clock.h"

#include <QtGlobal>
#include <optional>

// Lets a report through at most once per interval of the monotonic clock;
// the first question is always answered yes.
class ProgressThrottle {
public:
    explicit ProgressThrottle(const Clock& clock, qint64 intervalNanoseconds = 80'000'000)
        : timeSource(clock), interval(intervalNanoseconds) {}

    // True when a report is due now; the report is then counted as sent.
    bool isDue();

private:
    const Clock& timeSource;
    qint64 interval;
    std::optional<qint64> lastReport;
};
