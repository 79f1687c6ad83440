/*
 * Backs the Clock interface with steady_clock for intervals and Qt's UTC time for dates, through
 * one shared object built at the first call.
 */
#include "Clock.h"

#include <chrono>

namespace {

class SystemClock final : public Clock {
public:
    qint64 uptimeNanoseconds() const override
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
};

} // namespace

Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}
