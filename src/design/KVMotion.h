#pragma once

// The motion tokens: the six standard animations of the design system, and
// one switch that makes every animation instant (tests turn it off so that
// a hover or a new value shows at once).
//
// A token is a Curve: an ease-out over a duration (the cubic Bézier
// (0,0)-(0.58,1) between the start and end points), or a spring given by its
// response and damping fraction, modelled as a damped oscillator of unit mass
// released at rest from the start value. KVAnimation runs them.
//
// Usage: KVAnimation bar(KVMotion::fill); ... KVMotion::hover.durationMs()
namespace KVMotion {

struct Curve {
    enum class Kind { easeOut, spring };

    Kind kind;
    double duration;        // seconds (ease-out)
    double response;        // seconds for one undamped swing (spring)
    double dampingFraction; // 1 = critically damped (spring)
    double blendDuration;   // always 0 (spring)

    // The eased value at `progress` (elapsed / durationMs(), 0...1): 0 at 0 and
    // exactly 1 at 1 and beyond. A spring may pass 1 before it settles.
    double valueAt(double progress) const;

    // How long an animation with this curve runs: an ease-out's duration; for a
    // spring, the time until its swing has decayed below 0.1 % of the distance.
    int durationMs() const;
};

constexpr Curve easeOut(double seconds)
{
    return Curve{Curve::Kind::easeOut, seconds, 0.0, 0.0, 0.0};
}

constexpr Curve spring(double response, double dampingFraction)
{
    return Curve{Curve::Kind::spring, 0.0, response, dampingFraction, 0.0};
}

// The progress bar's fill and the storage bar's segments.
inline constexpr Curve fill = spring(0.4, 0.8);
// New values in the bar graph and the spark line.
inline constexpr Curve chart = easeOut(0.3);
// Every hover highlight.
inline constexpr Curve hover = easeOut(0.15);
// Changing values of metric blocks and other changing figures.
inline constexpr Curve fade = easeOut(0.25);
// Changes of a screen's state; presenting and dismissing in-window sheets.
inline constexpr Curve state = spring(0.38, 0.82);
// The arrival of scan results and of the cleanup summary.
inline constexpr Curve reveal = spring(0.52, 0.78);

// The small motions (a chart moving to new samples, a rolling figure) step
// this often, in milliseconds: 20 frames a second, a third of the screen's
// rate. Over their quarter to third of a second that is five or six frames,
// enough for a few points of chart or one line of text to move smoothly, at
// a third of the cost of the live monitor's once-a-second motions. Their
// durations and curves stay the tokens'.
inline constexpr int smallMotionFrameMs = 50;

// The position, from 0 towards 1, of a spring released at rest from 0 towards
// 1, `seconds` after release.
double springPosition(double response, double dampingFraction, double seconds);

// Whether animations run (the default) or every change shows at once.
bool animationsEnabled();
void setAnimationsEnabled(bool enabled);

} // namespace KVMotion
