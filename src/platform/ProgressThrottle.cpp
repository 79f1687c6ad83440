/*
 * Measures the interval from the last granted report, so refusals never postpone the next.
 */
#include "platform/ProgressThrottle.h"

bool ProgressThrottle::isDue()
{
    const qint64 now = timeSource->uptimeNanoseconds();
    if (lastReport && now - *lastReport < interval)
        return false;
    lastReport = now;
    return true;
}
