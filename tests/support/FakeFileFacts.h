#pragma once

#include "platform/SystemFileFacts.h"

#include <QHash>
#include <functional>

// The real facts of each file, changed where a test says so: any size or
// date can be given without writing that many bytes or touching the clock.
// Counts how often each path was asked about.
class FakeFileFacts : public SystemFileFacts {
public:
    using Edit = std::function<void(FileFacts&)>;

    // Applies `edit` to the facts of the entry at `path`.
    void set(const QByteArray& path, Edit edit) { edits.insert(path, std::move(edit)); }
    // Called on every read (to move a clock, or stop a scan).
    std::function<void(const FilePath&)> onRead;

    int reads(const QByteArray& path) const { return readCounts.value(path); }
    int totalReads() const
    {
        int total = 0;
        for (const int count : readCounts)
            total += count;
        return total;
    }

    std::optional<FileFacts> facts(const FilePath& path) const override
    {
        return edited(path, SystemFileFacts::facts(path));
    }
    std::optional<FileFacts> facts(const DirectoryEntry& entry) const override
    {
        return edited(entry.path, SystemFileFacts::facts(entry));
    }

private:
    std::optional<FileFacts> edited(const FilePath& path, std::optional<FileFacts> facts) const
    {
        ++readCounts[path.native()];
        if (onRead)
            onRead(path);
        const auto edit = edits.constFind(path.native());
        if (facts && edit != edits.cend())
            (*edit)(*facts);
        return facts;
    }

    QHash<QByteArray, Edit> edits;
    mutable QHash<QByteArray, int> readCounts;
};
