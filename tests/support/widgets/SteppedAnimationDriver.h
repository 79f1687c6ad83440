#pragma once

#include "design/KVFrameClock.h"

#include <QAbstractAnimation>

// Drives the product's motions from the test instead of from timers: Qt's
// animations (every QVariantAnimation, so every KVAnimation that steps with
// the screen) and the lower-rate clocks of the small motions (KVFrameClock:
// rolling figures, moving charts). While it lives, their time moves only when
// advanceBy() moves it, and each call is one frame of every running motion,
// however long after the last one it comes.
class SteppedAnimationDriver : public QAnimationDriver {
public:
    SteppedAnimationDriver()
    {
        install();
        KVFrameClock::setTimeSource([this] { return elapsed_; });
    }
    ~SteppedAnimationDriver() override
    {
        KVFrameClock::setTimeSource({});
        uninstall();
    }

    qint64 elapsed() const override { return elapsed_; }
    void advanceBy(qint64 milliseconds)
    {
        elapsed_ += milliseconds;
        advance();
        KVFrameClock::tickAll();
    }

private:
    qint64 elapsed_ = 0;
};
