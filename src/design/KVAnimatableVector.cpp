/*
 * Does element-wise arithmetic on lists whose lengths may differ. Both compound operators go
 * through combine, which pads to the longer length first, and the binary operators in the header
 * build on them.
 */
#include "design/KVAnimatableVector.h"

#include <algorithm>

KVAnimatableVector KVAnimatableVector::padded(size_t count) const
{
    KVAnimatableVector result = *this;
    // Only grows the list, so a smaller count drops nothing; back() is not valid on an empty one.
    if (result.values.size() < count)
        result.values.resize(count, values.empty() ? 0.0 : values.back());
    return result;
}

void KVAnimatableVector::scale(double factor)
{
    for (double& value : values)
        value *= factor;
}

KVAnimatableVector KVAnimatableVector::scaled(double factor) const
{
    KVAnimatableVector result = *this;
    result.scale(factor);
    return result;
}

double KVAnimatableVector::magnitudeSquared() const
{
    double sum = 0.0;
    for (double value : values)
        sum += value * value;
    return sum;
}

namespace {

template <typename Operation>
void combine(std::vector<double>& left, const std::vector<double>& rightValues, Operation op)
{
    // {1, 2} plus {10} pads the right side to {10, 10} and gives {11, 12}. Both operands are
    // copied before left is written, so rightValues may be left itself.
    const size_t count = std::max(left.size(), rightValues.size());
    KVAnimatableVector self{left};
    const KVAnimatableVector right = KVAnimatableVector{rightValues}.padded(count);
    left = self.padded(count).values;
    for (size_t i = 0; i < count; ++i)
        left[i] = op(left[i], right.values[i]);
}

} // namespace

KVAnimatableVector& KVAnimatableVector::operator+=(const KVAnimatableVector& other)
{
    combine(values, other.values, [](double a, double b) { return a + b; });
    return *this;
}

KVAnimatableVector& KVAnimatableVector::operator-=(const KVAnimatableVector& other)
{
    combine(values, other.values, [](double a, double b) { return a - b; });
    return *this;
}
