#pragma once

#include <cstddef>
#include <vector>

// A list of numbers that can be animated as one value, even into a list of
// another length: sums and differences first pad the shorter operand by
// repeating its last element (an empty list pads with 0), so a spark line
// that gains a sample grows its new point out of the old last one.
//
// Usage: shown = from + (to - from).scaled(t);
struct KVAnimatableVector {
    std::vector<double> values;

    // The empty vector.
    static KVAnimatableVector zero() { return {}; }

    // This vector with copies of its last element (0.0 when empty) appended
    // until it has `count` elements; unchanged when it has that many already.
    KVAnimatableVector padded(std::size_t count) const;

    // Every element multiplied by `factor`.
    void scale(double factor);
    KVAnimatableVector scaled(double factor) const;
    // The sum of the squares of the elements.
    double magnitudeSquared() const;

    KVAnimatableVector& operator+=(const KVAnimatableVector& other);
    KVAnimatableVector& operator-=(const KVAnimatableVector& other);
    friend KVAnimatableVector operator+(KVAnimatableVector a, const KVAnimatableVector& b) { return a += b; }
    friend KVAnimatableVector operator-(KVAnimatableVector a, const KVAnimatableVector& b) { return a -= b; }
    // Same length and equal elements in order.
    friend bool operator==(const KVAnimatableVector&, const KVAnimatableVector&) = default;
};
