/*
 * Evaluates the animation curves: progress from 0 to 1 goes in, the eased position comes out. A
 * spring has no fixed end, so its running time is derived from its decay, and valueAt stretches
 * progress over that same time to keep position and duration in step. A single process-wide flag
 * records whether animations run.
 */
#include "design/KVMotion.h"

#include <QEasingCurve>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace KVMotion {

namespace {

bool animationsOn = true;

// A spring has decayed when its envelope is below this share of the distance.
constexpr double settleThreshold = 0.001;

const QEasingCurve& easeOutBezier()
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
        return c;
    }();
    return curve;
}

double angularFrequency(double response)
{
    // The floor keeps a response of zero from dividing by zero.
    return 2.0 * std::numbers::pi / std::max(response, 1e-6);
}

// Solves exp(-decay * t) = settleThreshold for t. For response 0.4 and damping 0.8, decay is about
// 12.57 per second and ln(1000) about 6.91, giving 0.55 s. The damping floor keeps the time finite
// for an undamped spring.
double springSeconds(double response, double dampingFraction)
{
    const double decay = std::max(dampingFraction, 0.05) * angularFrequency(response);
    return std::log(1.0 / settleThreshold) / decay;
}

} // namespace

double springPosition(double response, double dampingFraction, double seconds)
{
    if (seconds <= 0.0)
        return 0.0;
    const double omega = angularFrequency(response);
    const double zeta = std::max(dampingFraction, 0.0);
    if (zeta < 1.0) {
        const double damped = omega * std::sqrt(1.0 - zeta * zeta);
        const double envelope = std::exp(-zeta * omega * seconds);
        return 1.0 - envelope * (std::cos(damped * seconds) + zeta * omega / damped * std::sin(damped * seconds));
    }
    if (zeta == 1.0)
        return 1.0 - std::exp(-omega * seconds) * (1.0 + omega * seconds);
    // Overdamped: the sum of two decaying exponentials.
    const double root = omega * std::sqrt(zeta * zeta - 1.0);
    // Both roots are negative; r1 is nearer zero and therefore governs the slow tail.
    const double r1 = -zeta * omega + root;
    const double r2 = -zeta * omega - root;
    return 1.0 - (r2 * std::exp(r1 * seconds) - r1 * std::exp(r2 * seconds)) / (r2 - r1);
}

double Curve::valueAt(double progress) const
{
    // Written as a negation so that NaN also yields 0.
    if (!(progress > 0.0))
        return 0.0;
    // The spring formula only approaches 1, so the end is pinned to land exactly on the target.
    if (progress >= 1.0)
        return 1.0;
    if (kind == Kind::easeOut)
        return easeOutBezier().valueForProgress(progress);
    const double seconds = progress * springSeconds(response, dampingFraction);
    return springPosition(response, dampingFraction, seconds);
}

int Curve::durationMs() const
{
    const double seconds = kind == Kind::easeOut ? duration : springSeconds(response, dampingFraction);
    return static_cast<int>(std::lround(seconds * 1000.0));
}

bool animationsEnabled()
{
    return animationsOn;
}

void setAnimationsEnabled(bool enabled)
{
    animationsOn = enabled;
}

} // namespace KVMotion
