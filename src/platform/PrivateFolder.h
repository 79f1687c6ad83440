#pragma once

#include <QByteArray>

// A folder only its owner can reach: where a lock file or a socket may be
// kept without another user replacing it or listening in its place.
namespace PrivateFolder {

// True when `path` is a folder (not a link to one) that the current user owns
// and that grants the group and others nothing (mode 0700 or less).
bool isPrivate(const QByteArray& path);

} // namespace PrivateFolder
