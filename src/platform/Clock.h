#pragma once

#include <QDateTime>

// Time sources. The monotonic uptime clock measures intervals and throttles
// progress; the wall clock gives only dates that are shown or stored.
// Injected wherever time matters so tests can move it by hand.
class Clock {
public:
    virtual ~Clock() = default;
    // Nanoseconds on a monotonic clock (steady_clock): never jumps.
    virtual qint64 uptimeNanoseconds() const = 0;
    // The current date and time, in UTC.
    virtual QDateTime now() const = 0;

    // The machine's clocks.
    static Clock& system();
};
