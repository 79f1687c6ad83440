#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// A clock for motions that step at a lower rate than the screen's: one per
// interval, shared by every motion that uses it, ticking only while some
// motion listens. Motions started together step on the same ticks, so their
// frames are painted together.
//
// Usage:
//   KVFrameClock* clock = KVFrameClock::every(33);
//   connect(clock, &KVFrameClock::ticked, this, [this](qint64 now) { ... });
class KVFrameClock : public QObject {
    Q_OBJECT

public:
    // The clock that ticks every `milliseconds`.
    static KVFrameClock* every(int milliseconds);

    // Milliseconds since the clock was made: the time ticks report.
    qint64 now() const { return epoch.elapsed(); }
    // Whether its timer runs (only while some motion listens, and until the
    // tick after the last one left).
    bool isTicking() const { return timer.isActive(); }

signals:
    void ticked(qint64 now);

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    explicit KVFrameClock(int milliseconds, QObject* parent);
    void tick();

    QElapsedTimer epoch;
    QTimer timer;
};
