#include "design/KVFillMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Closer than this to the target, and slower than `restSpeed` per second, the
// value rests on the target.
constexpr double restDistance = 0.001;
constexpr double restSpeed = 0.01;
} // namespace

KVFillMotion::KVFillMotion(KVMotion::Curve curve, double initial)
    : response(curve.kind == KVMotion::Curve::Kind::spring ? curve.response : curve.duration),
      damping(curve.kind == KVMotion::Curve::Kind::spring ? curve.dampingFraction : 1.0), value_(initial),
      target_(initial)
{
    response = std::max(response, 1e-3);
    damping = std::max(damping, 0.0);
}

void KVFillMotion::setTarget(double target)
{
    target_ = target;
}

void KVFillMotion::jumpTo(double value)
{
    value_ = target_ = value;
    velocity_ = 0.0;
}

void KVFillMotion::advance(double seconds)
{
    if (!(seconds > 0.0) || isSettled())
        return;
    // The exact motion of a unit mass on a spring towards `goal`, from the
    // present offset and speed: x'' = -w^2 x - 2 z w x'.
    const double w = 2.0 * std::numbers::pi / response;
    const double z = damping;
    const double x0 = value_ - target_;
    const double v0 = velocity_;
    const double t = seconds;
    double x = 0.0;
    double v = 0.0;
    if (z < 1.0) {
        const double wd = w * std::sqrt(1.0 - z * z);
        const double envelope = std::exp(-z * w * t);
        const double c = std::cos(wd * t);
        const double s = std::sin(wd * t);
        x = envelope * (x0 * c + (v0 + z * w * x0) / wd * s);
        v = envelope * (v0 * c - (z * w * v0 + w * w * x0) / wd * s);
    } else if (z == 1.0) {
        const double envelope = std::exp(-w * t);
        x = envelope * (x0 + (v0 + w * x0) * t);
        v = envelope * (v0 - w * (v0 + w * x0) * t);
    } else {
        const double root = w * std::sqrt(z * z - 1.0);
        const double r1 = -z * w + root;
        const double r2 = -z * w - root;
        const double c2 = (v0 - r1 * x0) / (r2 - r1);
        const double c1 = x0 - c2;
        x = c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
        v = c1 * r1 * std::exp(r1 * t) + c2 * r2 * std::exp(r2 * t);
    }
    if (std::abs(x) < restDistance && std::abs(v) < restSpeed) {
        value_ = target_;
        velocity_ = 0.0;
        return;
    }
    value_ = target_ + x;
    velocity_ = v;
}
