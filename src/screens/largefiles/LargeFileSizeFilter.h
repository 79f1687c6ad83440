#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The size chips of the Large Files screen. A file passes a chip when its
// size is at least the chip's bound: the bounds are decimal byte counts and
// inclusive, although the titles read "> 500 MB". Each case's title and
// bound are its row of the table in LargeFileSizeFilter.cpp.
class LargeFileSizeFilter {
public:
    enum Value { all = 0, over500MB = 1, over1GB = 2, over5GB = 3 };
    // The number of cases: the last enumerator + 1.
    static constexpr int caseCount = over5GB + 1;

    constexpr LargeFileSizeFilter(Value value) : value_(value) {}

    // Every case, in chip order.
    static const QList<LargeFileSizeFilter>& allCases();
    // The filter whose raw value is `rawValue`, or none.
    static std::optional<LargeFileSizeFilter> fromRawValue(int rawValue);

    constexpr Value value() const { return value_; }
    constexpr int rawValue() const { return value(); }
    int id() const { return rawValue(); }
    // "All", "> 500 MB", "> 1 GB", "> 5 GB".
    QString title() const;
    // 0, 500,000,000, 1,000,000,000, 5,000,000,000.
    qint64 minimumBytes() const;
    bool passes(qint64 sizeBytes) const { return sizeBytes >= minimumBytes(); }

    friend constexpr bool operator==(LargeFileSizeFilter a, LargeFileSizeFilter b) { return a.value_ == b.value_; }

private:
    Value value_;
};

inline size_t qHash(LargeFileSizeFilter filter, size_t seed = 0) noexcept
{
    return qHash(filter.rawValue(), seed);
}
