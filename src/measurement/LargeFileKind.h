#pragma once

#include "platform/FilePath.h"

#include <QHashFunctions>
#include <QList>
#include <QMimeType>
#include <QString>
#include <optional>

// The coarse kind of a large file, for the Large Files filters and row
// subtitles. The order of the cases is the order of the filter chips.
//
// Every fact about a case (texts, how a file is recognised) is one row of the
// table in LargeFileKind.cpp; a new case adds an enumerator here, raises
// caseCount, and adds its row there (the build fails while they disagree).
// Nothing else lists the cases.
class LargeFileKind {
public:
    enum Value { video, archive, diskImage, other };
    // The number of cases: the last enumerator + 1.
    static constexpr int caseCount = other + 1;

    constexpr LargeFileKind(Value value) : value_(value) {}

    // Every case, in declaration order.
    static const QList<LargeFileKind>& allCases();
    // The kind whose raw value equals `rawValue` exactly.
    static std::optional<LargeFileKind> fromRawValue(QStringView rawValue);

    // The kind of a file, from its name's extension: a disk image first, then
    // a video, then an archive; anything else, or an unknown extension, other.
    static LargeFileKind classify(const FilePath& file);

    constexpr Value value() const { return value_; }
    QString rawValue() const;
    QString id() const { return rawValue(); }
    // The plural shown on the filter chip: "Videos", "Archives", ...
    QString title() const;
    // A file's row names its kind (by its title), except for other.
    bool showsInRowSubtitle() const;

    friend constexpr bool operator==(LargeFileKind a, LargeFileKind b) { return a.value_ == b.value_; }

private:
    // The kind of files of `type` (a known, valid type).
    static LargeFileKind kindOfType(const QMimeType& type);

    Value value_;
};

inline size_t qHash(LargeFileKind kind, size_t seed = 0) noexcept
{
    return qHash(kind.rawValue(), seed);
}

template <>
struct std::hash<LargeFileKind> {
    size_t operator()(LargeFileKind kind) const noexcept { return qHash(kind); }
};
