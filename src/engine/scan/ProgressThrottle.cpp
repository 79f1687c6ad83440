/*
 * Spaces reports out by the time since the last one allowed.
 */
#include "ProgressThrottle.h"

bool ProgressThrottle::isDue()
{
    const qint64 now = m_clock.uptimeNanoseconds();
    if (m_lastReport && now - *m_lastReport < m_interval)
        return false;
    // Refusals leave this time alone, so frequent questions cannot postpone the next report.
    m_lastReport = now;
    return true;
}
