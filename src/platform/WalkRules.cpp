/*
 * Opens the folders of a walk and reads the facts of their entries, all relative to an open parent
 * descriptor. openStart() yields the device that openChild() then compares each folder with: first
 * by a statx look judged in verdictOnLook(), then through openWithin(), which checks again at the
 * open itself. Errors travel as negative errno values between the opening functions and become
 * outcomes in goneOrFailed(). The facts take a separate path, from readStatus() through
 * factsFrom().
 */
#include "WalkRules.h"

#include <QDateTime>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace WalkRules {
namespace {

QDateTime dateOf(const struct statx_timestamp& time)
{
    // For a time before 1970 the seconds are negative and the nanoseconds still count forward: -1
    // s and 500000000 ns give -500 ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000, Qt::UTC);
}

FolderOpening goneOrFailed(int error)
{
    return {.outcome = isGone(error) ? FolderOpening::Outcome::gone : FolderOpening::Outcome::failed, .error = error};
}

} // namespace

int openFolder(int parent, const char* name, bool followsLink)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followsLink ? 0 : O_NOFOLLOW);
    const int descriptor = ::openat(parent, name, flags);
    // Folding errno into the result keeps it from being overwritten before the caller looks;
    // descriptors are never negative, so the two cannot be confused.
    return descriptor >= 0 ? descriptor : -errno;
}

FolderOpening openStart(const char* path, const Opener& open)
{
    // `open` must hold a function here, as calling an empty std::function throws; openChild()
    // accepts an empty one.
    const int descriptor = open(AT_FDCWD, path);
    if (descriptor < 0)
        return goneOrFailed(-descriptor);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        // Saved before close(), which may set errno itself.
        const int error = errno;
        ::close(descriptor);
        return goneOrFailed(error);
    }
    return {.outcome = FolderOpening::Outcome::opened, .descriptor = descriptor, .device = status.st_dev};
}

FolderOpening openChild(int parent, const char* name, dev_t device, const Opener& open)
{
    // Opening a folder that is an automount point mounts what is behind it;
    // this look does not, nor does it wait for a network server's fresh
    // attributes. When it fails for another reason than the entry being
    // gone, the open says what is wrong.
    struct statx look {};
    // Asks for the type only; the device numbers that verdictOnLook() compares come with each
    // statx whatever the mask.
    if (::statx(parent, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC, STATX_TYPE, &look) == 0) {
        if (const std::optional<FolderOpening::Outcome> verdict = verdictOnLook(look, device))
            return {*verdict};
    } else if (const int error = errno; isGone(error)) {
        return goneOrFailed(error);
    }
    const int descriptor = openWithin(parent, name, device, open);
    // Tested ahead of the general failure below, since goneOrFailed() would report a folder on
    // another device as failed.
    if (descriptor == -EXDEV)
        return {FolderOpening::Outcome::otherDevice};
    if (descriptor < 0)
        return goneOrFailed(-descriptor);
    // The walk's own device can be passed on without another fstat, because openWithin() returns a
    // descriptor only for a folder on it.
    return {.outcome = FolderOpening::Outcome::opened, .descriptor = descriptor, .device = device};
}

int openWithin(int parent, const char* name, dev_t device, const Opener& open)
{
    // Whether the kernel has openat2 for this process (since Linux 5.6; a
    // sandbox may refuse it with EPERM).
    static std::atomic<bool> opensWithinMount{true};
    // A whole path from AT_FDCWD skips this way: RESOLVE_NO_XDEV applies to each component, so a
    // mount anywhere along the path would be refused, not just one at its end. The flag is shared
    // by all threads and guards no other data, so relaxed order is enough; a thread that still
    // reads true merely makes one more refused call.
    if (!open && parent != AT_FDCWD && opensWithinMount.load(std::memory_order_relaxed)) {
        struct open_how how {};
        how.flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        how.resolve = RESOLVE_NO_XDEV;
        const int descriptor = int(::syscall(SYS_openat2, parent, name, &how, sizeof how));
        if (descriptor >= 0)
            return descriptor;
        const int error = errno;
        // The kernel's refusal is remembered for the whole process, and this call goes on to the
        // plain open below. Other errors besides EXDEV concern the folder itself and are returned
        // as they are.
        if (error == ENOSYS || error == EPERM)
            opensWithinMount.store(false, std::memory_order_relaxed);
        else if (error != EXDEV)
            return -error;
        // A mount point: another file system, or a bind mount of this one,
        // which the device rule lets the walk enter. The device tells.
    }
    const int descriptor = open ? open(parent, name) : openFolder(parent, name, false);
    if (descriptor < 0)
        return descriptor;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        const int error = errno;
        ::close(descriptor);
        return -error;
    }
    // A bind mount of the walk's own file system has the same st_dev and passes, while a different
    // file system is closed again and reported as -EXDEV.
    if (status.st_dev != device) {
        ::close(descriptor);
        return -EXDEV;
    }
    return descriptor;
}

std::optional<FolderOpening::Outcome> verdictOnLook(const struct statx& look, dev_t device)
{
    // Without a reported type the entry is not called gone; the device still decides, and the
    // later open with O_DIRECTORY settles whether it is a folder.
    if ((look.stx_mask & STATX_TYPE) && !S_ISDIR(look.stx_mode))
        return FolderOpening::Outcome::gone;
    if (makedev(look.stx_dev_major, look.stx_dev_minor) != device)
        return FolderOpening::Outcome::otherDevice;
    // A trigger a network file system mounts something else on when opened.
    if (look.stx_attributes_mask & look.stx_attributes & STATX_ATTR_AUTOMOUNT)
        return FolderOpening::Outcome::otherDevice;
    // None means no objection was found, and openChild() goes on to open the folder.
    return std::nullopt;
}

bool isGone(int error)
{
    // O_NOFOLLOW alone fails with ELOOP on a link, but together with O_DIRECTORY Linux may say
    // ENOTDIR, so a folder replaced by a link can show up as either.
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

bool entersFolderNamed(QByteArrayView name, bool skipsPackages)
{
    return !skipsPackages || !FileFacts::isPackageDirectoryName(name);
}

DirectoryEntry::Kind kindByStatus(int folder, const char* name)
{
    struct statx status {};
    // A stat can succeed without giving the type, so the mask is checked before the mode is used.
    if (!readStatus(folder, name, status, STATX_TYPE) || !(status.stx_mask & STATX_TYPE))
        return DirectoryEntry::Kind::other;
    return kindOfMode(status.stx_mode);
}

FileFacts factsFrom(const struct statx& status, QByteArrayView name, unsigned int asked)
{
    FileFacts facts;
    // Both masks must agree: a field reported without being asked for is dropped, and one asked
    // for but not reported stays unset.
    const unsigned int given = status.stx_mask & asked;
    // Zero matches none of the three types, so an unknown type leaves all the flags false, and
    // with them isPackage.
    const mode_t type = (given & STATX_TYPE) ? status.stx_mode & S_IFMT : 0;
    facts.isRegularFile = type == S_IFREG;
    facts.isDirectory = type == S_IFDIR;
    facts.isSymbolicLink = type == S_IFLNK;
    if (given & STATX_SIZE)
        facts.logicalSize = qint64(status.stx_size);
    // statx counts blocks in units of 512 bytes whatever the file system's own block size: 8
    // blocks are 4096 bytes. A sparse file can therefore have less allocated than its logical
    // size.
    if (given & STATX_BLOCKS)
        facts.allocatedSize = qint64(status.stx_blocks) * 512;
    if (given & STATX_MTIME)
        facts.modifiedAt = dateOf(status.stx_mtime);
    if (given & STATX_BTIME)
        facts.createdAt = dateOf(status.stx_btime);
    if (given & STATX_CTIME)
        facts.addedAt = dateOf(status.stx_ctime);
    facts.isHidden = FileFacts::isHiddenName(name);
    facts.isPackage = facts.isDirectory && FileFacts::isPackageDirectoryName(name);
    return facts;
}

std::optional<FileFacts> readFacts(int folder, const char* name, QByteArrayView lastComponent)
{
    struct statx status {};
    if (!readStatus(folder, name, status))
        return std::nullopt;
    // The name for the flags is passed separately because `name` may be a whole path, whose first
    // character says nothing about the last component.
    return factsFrom(status, lastComponent);
}

} // namespace WalkRules
