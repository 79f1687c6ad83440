#pragma once

#include "platform/FilePath.h"

#include <QList>
#include <QSet>

// Paths that stand for themselves and everything inside them: the files and
// folders that left the disk in one go (a clean-up, a move to the Trash).
// Paths are compared byte for byte, as given; nothing is resolved.
class PathSet {
public:
    PathSet() = default;
    explicit PathSet(const QList<FilePath>& members_);
    explicit PathSet(const QSet<FilePath>& members_);

    void insert(const FilePath& path);
    void unite(const PathSet& other);
    bool isEmpty() const { return members_.isEmpty(); }
    qsizetype size() const { return members_.size(); }
    void clear() { members_.clear(); }
    const QSet<FilePath>& members() const { return members_; }

    // `path` is one of the paths, or inside one of them (the path followed by
    // "/"). Costs one look-up per component of `path`, whatever the set's size.
    bool covers(const FilePath& path) const;

    friend bool operator==(const PathSet&, const PathSet&) = default;

private:
    QSet<FilePath> members_;
};
