#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// A clock for motions that step at a lower rate than the screen's: one per
// interval, shared by every motion that uses it, ticking only while some
// motion listens. Motions started together step on the same ticks, so their
// frames are painted together.
//
// A beat opens when the first motion starts listening to an idle clock. The
// motions started in that same pass of the event loop (one update of a
// window's figures) are opening motions (isOpening()): they take their first
// step at once, so that what changed and the first frame of its motion are
// painted together, and step together after. The beat's ticks follow one
// interval apart.
//
// Its time can also be moved by hand (setSteppedByHand()), as tests move
// Qt's animations with their own QAnimationDriver: every clock then ticks
// only when step() moves the time past its next tick, whatever the real
// clock says, so a motion passes through the same frames on a busy machine.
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
    qint64 now() const;
    // Whether it ticks (only while some motion listens, and until the tick
    // after the last one left).
    bool isTicking() const { return isTicking_; }
    int interval() const { return interval_; }
    // Whether the beat opened in this pass of the event loop and has not
    // ticked yet.
    bool isOpening() const { return isOpening_; }
    // When the beat opened, by now().
    qint64 beatOpenedAt() const { return beatOpenedAt_; }
    // When the next tick is due, by now(); meaningful while it ticks.
    qint64 nextTickAt() const;

    // Whether every clock's time moves by step() alone, not by the real
    // clock. Time goes on from where each clock stands when this changes.
    static void setSteppedByHand(bool byHand);
    // Moves every clock's time on by `milliseconds` while stepped by hand;
    // each ticking clock whose next tick has come ticks once.
    static void step(qint64 milliseconds);

signals:
    void ticked(qint64 now);

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    explicit KVFrameClock(int milliseconds, QObject* parent);
    void tick();
    void openBeat();
    void stepBy(qint64 milliseconds);

    int interval_;
    QElapsedTimer epoch;
    // Added to the real time since the epoch: where a time stepped by hand left it.
    qint64 realShift = 0;
    QTimer timer;
    bool isTicking_ = false;
    bool isOpening_ = false;
    qint64 beatOpenedAt_ = 0;
    // The time while stepped by hand, and when the next tick is due by it.
    qint64 handTime = 0;
    qint64 nextTick = 0;
};
