/*
 * Makes a uniquely named folder and deletes its whole tree on destruction. Paths are joined as
 * bytes, and parents are created before a file is opened.
 */
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}

void makeParents(const QByteArray& path)
{
    // For "/tmp/a/f" this tries "/tmp", then "/tmp/a"; mkdir simply fails on those that exist.
    for (int i = 1; i < path.size(); ++i) {
        if (path[i] == '/')
            ::mkdir(path.left(i).constData(), 0755);
    }
}
}

TempDir::TempDir()
{
    QByteArray base = QFile::encodeName(QDir::tempPath()) + "/kuvro-test-XXXXXX";
    char* made = ::mkdtemp(base.data());
    path_ = made ? QByteArray(made) : QByteArray();
}

TempDir::~TempDir()
{
    // Depth first, so each folder is empty when removed; symbolic links are removed, not followed.
    if (!path_.isEmpty())
        ::nftw(path_.constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

QByteArray TempDir::file(const QByteArray& relative) const
{
    return path_ + "/" + relative;
}

QByteArray TempDir::makeFile(const QByteArray& relative, qint64 size) const
{
    const QByteArray path = file(relative);
    makeParents(path);
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd >= 0) {
        // Sets the length without writing data, so the file is sparse.
        if (size > 0 && ::ftruncate(fd, size) != 0) {
        }
        ::close(fd);
    }
    return path;
}

QByteArray TempDir::makeDir(const QByteArray& relative) const
{
    const QByteArray path = file(relative);
    // The added slash makes the last folder count as a parent.
    makeParents(path + "/");
    return path;
}
