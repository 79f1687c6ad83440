#pragma once

#include "SteppedAnimationDriver.h"

#include "design/KVMotion.h"

// Every motion on for as long as it lives, stepped by the test through
// `driver` (SteppedAnimationDriver); off again after.
//
// Usage:
//   SteppedMotions motions;
//   view->setData(data);
//   motions.driver.stepFor(1000);
struct SteppedMotions {
    SteppedMotions() { KVMotion::setAnimationsEnabled(true); }
    ~SteppedMotions() { KVMotion::setAnimationsEnabled(false); }
    SteppedMotions(const SteppedMotions&) = delete;
    SteppedMotions& operator=(const SteppedMotions&) = delete;

    SteppedAnimationDriver driver;
};
