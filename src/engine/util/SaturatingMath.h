#pragma once

#include <QtGlobal>

// Byte arithmetic that never overflows: results past the qint64 range stick
// at its ends instead of wrapping (signed overflow is undefined behaviour).
namespace SaturatingMath {

// a + b, held within [min, max] of qint64.
qint64 add(qint64 a, qint64 b);

// `value` with its fraction dropped (toward zero) as a qint64: NaN gives 0,
// values (infinities included) past either end of the range give that end.
qint64 toInt64(double value);

} // namespace SaturatingMath
