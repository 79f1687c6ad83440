#pragma once

#include "design/KVMotion.h"

// The motion of a fill (a progress bar's) towards a target that may move
// while it runs: a damped spring whose target can change without a restart.
// Position and speed carry over a new target, so a stream of updates closer
// together than the spring's swing is followed closely, where restarting from
// rest at every update would leave the fill behind for as long as updates come.
//
// Pure: time passes only through advance(), so tests step it exactly.
//
// Usage:
//   KVFillMotion motion(KVMotion::fill, 0.0);
//   motion.setTarget(0.4);
//   motion.advance(0.016);   // one frame later
//   draw(motion.value());
class KVFillMotion {
public:
    // `curve` is a spring; an ease-out is followed as a critically damped
    // spring with its duration as response.
    KVFillMotion(KVMotion::Curve curve, double initial);

    double value() const { return value_; }
    double velocity() const { return velocity_; }
    double target() const { return target_; }
    // Whether the value rests on its target.
    bool isSettled() const { return value_ == target_ && velocity_ == 0.0; }

    // Moves the target; the value goes on from where it is, at its speed.
    void setTarget(double target);
    // Puts the value on `value` at rest, its target too.
    void jumpTo(double value);
    // Lets `seconds` pass. Once the value is within a thousandth of its target
    // and nearly still, it rests on the target.
    void advance(double seconds);

private:
    double response;
    double damping;
    double value_;
    double velocity_ = 0.0;
    double target_;
};
