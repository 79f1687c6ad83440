#include "platform/PathSet.h"

PathSet::PathSet(const QList<FilePath>& list)
{
    for (const FilePath& path : list)
        insert(path);
}

PathSet::PathSet(const QSet<FilePath>& set)
{
    for (const FilePath& path : set)
        insert(path);
}

void PathSet::insert(const FilePath& path)
{
    if (!path.isEmpty())
        members_.insert(path);
}

void PathSet::unite(const PathSet& other)
{
    members_.unite(other.members_);
}

bool PathSet::covers(const FilePath& path) const
{
    if (members_.isEmpty())
        return false;
    const QByteArray& bytes = path.native();
    if (members_.contains(path))
        return true;
    // Every folder above the path, from the nearest up, looked up without
    // copying the bytes: "/a/b/c" asks for "/a/b", "/a" and "/".
    for (qsizetype end = bytes.lastIndexOf('/'); end >= 0; end = bytes.lastIndexOf('/', end - 1)) {
        const qsizetype length = end == 0 ? 1 : end;
        if (members_.contains(FilePath(QByteArray::fromRawData(bytes.constData(), length))))
            return true;
        if (end == 0)
            break;
    }
    return false;
}
