#pragma once

#include <QAbstractAnimation>

// Drives Qt's animations (every QVariantAnimation, so every KVAnimation that
// steps with the screen) from the test instead of from a timer: while it
// lives, their time moves only when advanceBy() moves it, and each call is one
// frame of every running animation, however long after the last one it comes.
class SteppedAnimationDriver : public QAnimationDriver {
public:
    SteppedAnimationDriver() { install(); }
    ~SteppedAnimationDriver() override { uninstall(); }

    qint64 elapsed() const override { return elapsed_; }
    void advanceBy(qint64 milliseconds)
    {
        elapsed_ += milliseconds;
        advance();
    }

private:
    qint64 elapsed_ = 0;
};
