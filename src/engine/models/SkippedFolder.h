#pragma once

#include "platform/FilePath.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QString>

// A folder a scan could not read (its path, and "no permission" or
// "couldn't read"), or a rule that failed as a whole (the category's title as
// path, the title followed by " scan failed" as reason).
struct SkippedFolder {
    FilePath path;
    QString reason;

    // The path's bytes, "|" and the reason: one entry's identity in a list.
    QByteArray id() const;

    friend bool operator==(const SkippedFolder& a, const SkippedFolder& b)
    {
        return a.path == b.path && a.reason == b.reason;
    }
};

inline size_t qHash(const SkippedFolder& folder, size_t seed = 0) noexcept
{
    return qHashMulti(seed, folder.path, folder.reason);
}
