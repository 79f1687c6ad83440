#pragma once

#include "platform/Clock.h"

#include <QMutex>
#include <atomic>

// A clock that moves only when told to: for tests. Safe to read from workers.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime now = QDateTime(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC),
                         qint64 uptimeNanoseconds = 1'000'000'000)
        : uptime(uptimeNanoseconds), current(std::move(now))
    {
    }

    qint64 uptimeNanoseconds() const override { return uptime.load(); }
    QDateTime now() const override
    {
        QMutexLocker lock(&mutex);
        return current;
    }

    // Moves both clocks forward.
    void advance(qint64 nanoseconds)
    {
        uptime += nanoseconds;
        QMutexLocker lock(&mutex);
        current = current.addMSecs(nanoseconds / 1'000'000);
    }
    void advanceMilliseconds(qint64 milliseconds) { advance(milliseconds * 1'000'000); }
    // Sets the wall clock only (as a clock step would).
    void setNow(QDateTime now)
    {
        QMutexLocker lock(&mutex);
        current = std::move(now);
    }

private:
    std::atomic<qint64> uptime;
    mutable QMutex mutex;
    QDateTime current;
};
