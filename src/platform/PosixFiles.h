#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <sys/types.h>

// Small steps on files and folders named by bytes, answering as the system
// calls do (errno set on failure).
namespace PosixFiles {

// write(2), or a stand-in for it.
using WriteCall = std::function<ssize_t(int fd, const char* bytes, size_t count)>;

// Writes all of `bytes` to `fd` through `write` (::write when empty), again
// after EINTR and short writes: true, or false with errno set (EIO for a
// write that takes nothing).
bool writeAll(int fd, QByteArrayView bytes, const WriteCall& write = {});

// mkdir(2), or a stand-in for it.
using MakeFolderCall = std::function<int(const char* path, mode_t mode)>;

// Creates every missing folder of `path` with `mode` through `make` (::mkdir
// when empty): 0, or -1 with errno. The folders already there are found by
// looking (stat), so a path that is all there makes no call at all.
int makeFolders(const QByteArray& path, mode_t mode, const MakeFolderCall& make = {});

}
