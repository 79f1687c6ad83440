#pragma once

#include "design/KVFrameClock.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QVariantAnimation>

// Drives every motion from the test instead of from the real clock: Qt's
// animations (every QVariantAnimation, so every KVAnimation that steps with
// the screen) and the shared clocks of the motions that step at a lower rate
// (KVFrameClock). While it lives, their time moves only when advanceBy()
// moves it; each call is one frame of every running animation, however long
// after the last one it comes, and a tick of each frame clock whose interval
// has passed. So a motion passes through the same frames however busy the
// machine is.
//
// Usage:
//   SteppedAnimationDriver driver;
//   fill->setTarget(1.0);
//   ASSERT_TRUE(driver.stepUntil([&] { return fill->value() > 0.5; }));
class SteppedAnimationDriver : public QAnimationDriver {
public:
    SteppedAnimationDriver()
    {
        install();
        KVFrameClock::setSteppedByHand(true);
        // When an animation starts after a while with none running, Qt
        // takes up its animation clock again from 0 while the driver's time
        // has gone on: the new animation would leap by all the time stepped
        // meanwhile (a hover that ends in one frame). One animation that runs
        // as long as the driver keeps that clock going.
        keepClock.setStartValue(0.0);
        keepClock.setEndValue(1.0);
        keepClock.setDuration(1000);
        keepClock.setLoopCount(-1);
        keepClock.start();
    }
    ~SteppedAnimationDriver() override
    {
        keepClock.stop();
        KVFrameClock::setSteppedByHand(false);
        uninstall();
    }

    qint64 elapsed() const override { return elapsed_; }

    void advanceBy(qint64 milliseconds)
    {
        elapsed_ += milliseconds;
        advance();
        KVFrameClock::step(milliseconds);
    }

    // Frames of `frameMs` until `done` holds, each followed by the events it
    // posted (repaints, layouts, an animation's start); false when `done`
    // still does not hold after `limit` frames. The events posted before the
    // first frame are sent first: Qt starts an animation's clock only then.
    template <typename Predicate>
    bool stepUntil(Predicate done, qint64 frameMs = 16, int limit = 1000)
    {
        QCoreApplication::sendPostedEvents();
        for (int frame = 0; frame < limit && !done(); ++frame) {
            advanceBy(frameMs);
            QCoreApplication::sendPostedEvents();
        }
        return done();
    }

    // Frames of `frameMs` over `milliseconds` of the motions' time, each
    // followed by the events it posted, as stepUntil().
    void stepFor(qint64 milliseconds, qint64 frameMs = 16)
    {
        QCoreApplication::sendPostedEvents();
        for (qint64 stepped = 0; stepped < milliseconds; stepped += frameMs) {
            advanceBy(frameMs);
            QCoreApplication::sendPostedEvents();
        }
    }

protected:
    // Qt asks for the time since the driver was started, as its own driver
    // counts it.
    void start() override
    {
        elapsed_ = 0;
        QAnimationDriver::start();
    }

private:
    qint64 elapsed_ = 0;
    QVariantAnimation keepClock;
};
