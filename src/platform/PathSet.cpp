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
        paths.insert(path);
}

void PathSet::unite(const PathSet& other)
{
    paths.unite(other.paths);
}

bool PathSet::covers(const FilePath& path) const
{
    if (paths.isEmpty())
        return false;
    const QByteArray& bytes = path.native();
    if (paths.contains(path))
        return true;
    // Every folder above the path, from the nearest up, looked up without
    // copying the bytes: "/a/b/c" asks for "/a/b", "/a" and "/".
    for (qsizetype end = bytes.lastIndexOf('/'); end >= 0; end = bytes.lastIndexOf('/', end - 1)) {
        const qsizetype length = end == 0 ? 1 : end;
        if (paths.contains(FilePath(QByteArray::fromRawData(bytes.constData(), length))))
            return true;
        if (end == 0)
            break;
    }
    return false;
}
