#pragma once

#include <QList>
#include <QString>

#include <optional>

// The orders of the Apps screen's list, in chip order. Each case's title is
// its row of the table in AppsSort.cpp.
class AppsSort {
public:
    enum Value { all = 0, largest = 1, recentlyUsed = 2 };
    // The number of cases: the last enumerator + 1.
    static constexpr int caseCount = recentlyUsed + 1;

    constexpr AppsSort(Value value) : value_(value) {}

    // Every case, in chip order.
    static const QList<AppsSort>& allCases();
    // The order whose raw value is `rawValue`; none for any other number.
    static std::optional<AppsSort> fromRawValue(int rawValue);

    constexpr Value value() const { return value_; }
    constexpr int rawValue() const { return value(); }
    int id() const { return rawValue(); }
    // "All", "Largest", "Recently used".
    QString title() const;

    friend constexpr bool operator==(AppsSort a, AppsSort b) { return a.value_ == b.value_; }

private:
    Value value_;
};

inline size_t qHash(AppsSort sort, size_t seed = 0) noexcept
{
    return qHash(sort.rawValue(), seed);
}
