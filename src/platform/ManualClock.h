#pragma once

#include "platform/Clock.h"

#include <QMutex>
#include <atomic>

// A clock that moves only when told to: for tests. Safe to read from workers.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime now = QDateTime(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC),
                         qint64 uptimeNanoseconds = 1'000'000'000)
        : m_uptime(uptimeNanoseconds), m_now(std::move(now)) {}

    qint64 uptimeNanoseconds() const override { return m_uptime.load(); }
    QDateTime now() const override
    {
        QMutexLocker lock(&m_mutex);
        return m_now;
    }

    // Moves both clocks forward.
    void advance(qint64 nanoseconds)
    {
        m_uptime += nanoseconds;
        QMutexLocker lock(&m_mutex);
        m_now = m_now.addMSecs(nanoseconds / 1'000'000);
    }
    void advanceMilliseconds(qint64 milliseconds) { advance(milliseconds * 1'000'000); }
    // Sets the wall clock only (as a clock step would).
    void setNow(QDateTime now)
    {
        QMutexLocker lock(&m_mutex);
        m_now = std::move(now);
    }

private:
    std::atomic<qint64> m_uptime;
    mutable QMutex m_mutex;
    QDateTime m_now;
};
