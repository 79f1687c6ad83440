#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// A clock for motions that step at a lower rate than the screen's: one per
// interval, shared by every motion that uses it, ticking only while some
// motion listens. Motions started together step on the same ticks, so their
// frames are painted together.
//
// A test drives every such clock itself (setTimeSource): their time is then
// the test's, their timers stay still, and a tick comes only from tickAll().
//
// Usage:
//   KVFrameClock* clock = KVFrameClock::every(33);
//   connect(clock, &KVFrameClock::ticked, this, [this](qint64 now) { ... });
class KVFrameClock : public QObject {
    Q_OBJECT

public:
    // The clock that ticks every `milliseconds`.
    static KVFrameClock* every(int milliseconds);

    // Milliseconds since the clock was made (or the driven time): the time
    // ticks report.
    qint64 now() const;
    // Whether its timer runs (only while some motion listens, and until the
    // tick after the last one left).
    bool isTicking() const { return timer.isActive(); }

    // Every clock takes its time from `source` (milliseconds that only
    // grow) and ticks only when tickAll() is called; an empty source gives
    // the clocks back their own time and timers.
    static void setTimeSource(std::function<qint64()> source);
    // One tick of every clock that a motion listens to, at the driven time.
    static void tickAll();

signals:
    void ticked(qint64 now);

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    explicit KVFrameClock(int milliseconds, QObject* parent);
    void tick();
    bool isListenedTo() const;

    QElapsedTimer epoch;
    QTimer timer;
};
