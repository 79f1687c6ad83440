#pragma once

#include "DirectoryEntry.h"
#include "FileFacts.h"

#include <QByteArrayView>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

// The rules every walk of a folder tree keeps, whichever walker runs it:
// - a folder below the start is opened relative to its parent's descriptor,
//   never through a symbolic link, and only after a look at the entry that
//   triggers no automount has found a folder on the walk's own file system
//   (a walk never enters another file system, so mounting one, or waiting
//   on the network server behind it, would be wasted and could block);
// - a folder that vanished, or turned into a link or a file, since it was
//   listed is gone: no longer part of the tree, not unreadable;
// - "." and ".." are never entries; names starting with "." and the contents
//   of packages are passed over when the walk is told to;
// - what the file system says about an entry comes from one statx, links
//   not followed.
namespace WalkRules {

// What became of opening a folder of a walk.
struct FolderOpening {
    enum class Outcome {
        opened,      // `descriptor` is open for reading; the caller closes it
        gone,        // not there as a folder any more (`error` says how, when an open said it)
        otherDevice, // a folder on another file system: not entered
        failed,      // could not be opened or looked at: `error`
    };
    Outcome outcome = Outcome::failed;
    int descriptor = -1;
    dev_t device = 0; // opened: the file system the folder is on
    int error = 0;    // the errno, when one was met
};

// The last step of opening a folder: opens `name` inside the open folder
// `parent` (AT_FDCWD with a whole path for a start folder) for reading and
// returns the descriptor, or minus the errno. Walks pass openFolder() through
// one of these so tests can make folders fail.
using Opener = std::function<int(int parent, const char* name)>;

// The system's open: read-only, a folder only, a symbolic link in the last
// component followed only when `followsLink`.
int openFolder(int parent, const char* name, bool followsLink);

// Opens the start folder `path` of a walk with `open`, learning its device.
// A start that is missing or not a folder is gone; what to make of that is
// the walker's own choice.
FolderOpening openStart(const char* path, const Opener& open);

// Opens the folder `name` found in the open folder `parent` of a walk on
// `device`: gone or on another device (neither one opened) after a look that
// follows no link and triggers no automount (verdictOnLook), else opened
// with openWithin(), in case a mount appeared meanwhile. `open` is a test's
// open (which must not follow a link); empty for the system's.
FolderOpening openChild(int parent, const char* name, dev_t device, const Opener& open = {});

// Opens the folder `name` of the open folder `parent` (AT_FDCWD with a whole
// path) for reading, without following a link in the last component, and
// only when it is on `device`: the descriptor, minus the errno, or -EXDEV
// for a folder on another file system. With `open` it opens with that and
// then reads the device; without, the system's open refuses to cross a
// mount by itself where the kernel can (openat2), which spares that read.
int openWithin(int parent, const char* name, dev_t device, const Opener& open = {});

// What the look openChild() takes at a listed folder (statx of the entry
// itself, no automount) says about `look`: gone (no longer a folder), on
// another file system than `device` (a mount, or an automount trigger that
// would become one), or none: to be opened.
std::optional<FolderOpening::Outcome> verdictOnLook(const struct statx& look, dev_t device);

// The errno values with which an open of a listed folder says it is gone:
// ENOENT (removed), ENOTDIR (now a file), ELOOP (now a symbolic link).
bool isGone(int error);

// Whether a listing's entry `name` is passed over: "." and "..", and, when
// `skipsHidden`, every name starting with ".".
inline bool passesOver(const char* name, bool skipsHidden)
{
    if (name[0] != '.')
        return false;
    return skipsHidden || name[1] == '\0' || (name[1] == '.' && name[2] == '\0');
}

// Whether a walk enters the folder `name`: always, unless `skipsPackages`
// and the name marks a package (FileFacts::isPackageDirectoryName).
bool entersFolderNamed(QByteArrayView name, bool skipsPackages);

// The kind a listing gives in `d_type`; none for DT_UNKNOWN, which some
// file systems give for everything.
inline std::optional<DirectoryEntry::Kind> kindOf(unsigned char type)
{
    switch (type) {
    case DT_REG:
        return DirectoryEntry::Kind::regularFile;
    case DT_DIR:
        return DirectoryEntry::Kind::directory;
    case DT_LNK:
        return DirectoryEntry::Kind::symbolicLink;
    case DT_UNKNOWN:
        return std::nullopt;
    default:
        return DirectoryEntry::Kind::other;
    }
}

// The kind of a file mode's type bits.
inline DirectoryEntry::Kind kindOfMode(unsigned int mode)
{
    if (S_ISREG(mode))
        return DirectoryEntry::Kind::regularFile;
    if (S_ISDIR(mode))
        return DirectoryEntry::Kind::directory;
    if (S_ISLNK(mode))
        return DirectoryEntry::Kind::symbolicLink;
    return DirectoryEntry::Kind::other;
}
// The kind of the entry `name` of the open folder `folder` by its status;
// `other` when it cannot be read.
DirectoryEntry::Kind kindByStatus(int folder, const char* name);

// What a stat is asked for, as statx fields; factsFrom() fills a fact of
// FileFacts only when its field was asked for, so a walk's request is the
// list of the facts it hands on. Everything FileFacts holds: the type
// (STATX_TYPE), logicalSize (STATX_SIZE), allocatedSize (STATX_BLOCKS),
// modifiedAt (STATX_MTIME), addedAt (STATX_CTIME) and createdAt
// (STATX_BTIME); or all but the birth time, which makes a stat on ext4 cost
// a good part more (a walk that stats every file and whose callers have no
// use for it leaves it out).
constexpr unsigned int allFacts = STATX_TYPE | STATX_SIZE | STATX_BLOCKS | STATX_MTIME | STATX_CTIME | STATX_BTIME;
constexpr unsigned int factsWithoutBirthTime = allFacts & ~STATX_BTIME;

// The one stat of an entry: statx of `name` inside `folder` (AT_FDCWD with a
// whole path), the link itself rather than its target, no automount, asking
// for `fields`. False, with errno set, when it failed.
inline bool readStatus(int folder, const char* name, struct statx& status, unsigned int fields = allFacts)
{
    return ::statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, fields, &status) == 0;
}

// The facts `status` gives about an entry whose last path component is
// `name`, taking only the fields of `asked` (the request the stat was made
// with: a file system may report more than it was asked); what was not
// asked for or not reported stays unset. The hidden and package flags come
// from the name.
FileFacts factsFrom(const struct statx& status, QByteArrayView name, unsigned int asked = allFacts);

// readStatus() and factsFrom() together; none when the stat failed.
std::optional<FileFacts> readFacts(int folder, const char* name, QByteArrayView lastComponent);

}
