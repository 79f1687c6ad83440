#include "SaturatingMath.h"

#include <cmath>
#include <limits>

namespace SaturatingMath {

qint64 add(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

qint64 toInt64(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exact as a double; every double below it and at or above -2^63
    // fits once its fraction is dropped.
    const double limit = std::ldexp(1.0, 63);
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value < -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

} // namespace SaturatingMath
