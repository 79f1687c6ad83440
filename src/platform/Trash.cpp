#include "Trash.h"

#include "platform/FileDescriptor.h"
#include "platform/HomeFolder.h"
#include "platform/PosixFiles.h"
#include "platform/RenameWithoutReplacing.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where an item goes: the trash folder, the Path written into its
// .trashinfo, and whether the folder lies on a shared file system (then it
// must be a real directory that we own).
struct TrashPlace {
    FilePath folder;
    QByteArray infoPath;
    bool isShared = false;
};

// Generated names grow a counter: "NAME 2", "NAME 3"… Past this many the
// move gives up with EEXIST rather than loop for ever.
constexpr int maximumNameCounter = 100000;
const QByteArray infoSuffix = ".trashinfo";

PlatformError lastError()
{
    return PlatformError::posix(errno);
}

// The device of `path`, or of its nearest existing ancestor.
std::optional<dev_t> deviceOfNearest(FilePath path)
{
    for (;;) {
        struct stat info;
        if (::stat(path.c_str(), &info) == 0)
            return info.st_dev;
        if (path.native() == "/")
            return std::nullopt;
        path = path.parent();
    }
}

// The root of the mount that holds `folder` (a canonical path on `device`).
FilePath topDirectoryOf(FilePath folder, dev_t device)
{
    while (folder.native() != "/") {
        const FilePath up = folder.parent();
        struct stat info;
        if (::stat(up.c_str(), &info) != 0 || info.st_dev != device)
            break;
        folder = up;
    }
    return folder;
}

QByteArray relativeTo(const FilePath& top, const FilePath& item)
{
    if (top.native() == "/")
        return item.native().mid(1);
    return item.native().mid(top.native().size() + 1);
}

std::variant<TrashPlace, PlatformError> placeFor(const FilePath& item, dev_t device)
{
    const std::optional<FilePath> home = Trash::homeTrashFolder();
    if (home) {
        const std::optional<dev_t> homeDevice = deviceOfNearest(*home);
        if (homeDevice && *homeDevice == device) {
            if (PosixFiles::makeFolders(home->native(), 0700) != 0)
                return lastError();
            return TrashPlace{*home, item.native(), false};
        }
    }
    const FilePath top = topDirectoryOf(item.parent(), device);
    auto folder = Trash::topDirectoryTrash(top);
    if (auto* error = std::get_if<PlatformError>(&folder))
        return *error;
    return TrashPlace{std::get<FilePath>(folder), relativeTo(top, item), true};
}

// Opens a trash folder; a shared one must be a real directory that we own.
int openTrashFolder(const TrashPlace& place)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (place.isShared ? O_NOFOLLOW : 0);
    const int fd = ::open(place.folder.c_str(), flags);
    if (fd < 0 || !place.isShared)
        return fd;
    struct stat info;
    if (::fstat(fd, &info) != 0 || info.st_uid != ::getuid()) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

// files/ or info/ inside an open trash folder, made when missing.
int openSubfolder(int trashFolder, const char* name)
{
    if (::mkdirat(trashFolder, name, 0700) != 0 && errno != EEXIST)
        return -1;
    return ::openat(trashFolder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The first candidate name, short enough that NAME + " N" + ".trashinfo" fits
// in one directory entry. A cut never splits a UTF-8 sequence.
QByteArray trashBaseName(const QByteArray& name)
{
    const qsizetype room = NAME_MAX - infoSuffix.size() - QByteArray(" 100000").size();
    if (name.size() <= room)
        return name;
    qsizetype cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.left(cut);
}

QByteArray candidateName(const QByteArray& base, int counter)
{
    return counter == 1 ? base : base + ' ' + QByteArray::number(counter);
}

// Creates info/NAME.trashinfo exclusively and writes it: 0 when done, else
// errno (EEXIST when the name is taken). A partly written file is removed.
int reserve(int infoFolder, const QByteArray& infoName, const QByteArray& contents)
{
    const int fd =
        ::openat(infoFolder, infoName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int error = PosixFiles::writeAll(fd, contents) ? 0 : errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ::unlinkat(infoFolder, infoName.constData(), 0);
    return error;
}

// `folder` as a real directory owned by `uid`, made (mode 0700) when missing:
// 0, or the errno that makes it unusable.
int ensureOwnFolder(const FilePath& folder, uid_t uid)
{
    struct stat info;
    if (::lstat(folder.c_str(), &info) != 0) {
        if (errno != ENOENT)
            return errno;
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
        if (::lstat(folder.c_str(), &info) != 0)
            return errno;
    }
    if (S_ISLNK(info.st_mode))
        return ELOOP;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    return info.st_uid == uid ? 0 : EPERM;
}

} // namespace

Trash::Trash(const Clock& clock, RenameFunction rename)
    : timeSource(clock), renameFile(rename ? std::move(rename) : RenameFunction(RenameWithoutReplacing::rename))
{
}

std::optional<FilePath> Trash::homeTrashFolder()
{
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    if (dataHome.startsWith('/'))
        return FilePath(dataHome).standardized().appending("Trash");
    const std::optional<FilePath> home = HomeFolder::path();
    if (!home)
        return std::nullopt;
    return home->appending(".local/share/Trash");
}

std::variant<FilePath, PlatformError> Trash::topDirectoryTrash(const FilePath& topDirectory)
{
    const uid_t uid = ::getuid();
    const QByteArray user = QByteArray::number(uid);
    const FilePath shared = topDirectory.appending(".Trash");
    struct stat sharedInfo;
    if (::lstat(shared.c_str(), &sharedInfo) == 0 && S_ISDIR(sharedInfo.st_mode) && (sharedInfo.st_mode & S_ISVTX)) {
        const FilePath mine = shared.appending(QByteArrayView(user));
        if (ensureOwnFolder(mine, uid) == 0)
            return mine;
    }
    const FilePath own = topDirectory.appending(QByteArrayView(".Trash-" + user));
    if (const int error = ensureOwnFolder(own, uid))
        return PlatformError::posix(error);
    return own;
}

QByteArray Trash::percentEncoded(const QByteArray& bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-'
                           || b == '.' || b == '_' || b == '~' || b == '/';
        if (plain) {
            out.append(c);
        } else {
            out.append('%');
            out.append(hex[b >> 4]);
            out.append(hex[b & 0x0F]);
        }
    }
    return out;
}

QByteArray Trash::trashInfo(const QByteArray& path, const QDateTime& deletionDate)
{
    const QString date = deletionDate.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    return "[Trash Info]\nPath=" + percentEncoded(path) + "\nDeletionDate=" + date.toLatin1() + "\n";
}

std::variant<FilePath, PlatformError> Trash::moveToTrash(const FilePath& path) const
{
    const FilePath standard = path.standardized();
    const QByteArray name = standard.lastComponent();
    if (!standard.isAbsolute() || name.isEmpty())
        return PlatformError::posix(EINVAL);

    // The folder holding the item, with its symbolic links resolved; the item
    // itself is moved as it is.
    const FilePath folder = standard.parent().canonical();
    const FilePath item = folder.appending(QByteArrayView(name));
    struct stat itemInfo;
    struct stat folderInfo;
    if (::lstat(item.c_str(), &itemInfo) != 0 || ::stat(folder.c_str(), &folderInfo) != 0)
        return lastError();

    auto found = placeFor(item, folderInfo.st_dev);
    if (auto* error = std::get_if<PlatformError>(&found))
        return *error;
    const TrashPlace& place = std::get<TrashPlace>(found);

    const FileDescriptor trashFolder(openTrashFolder(place));
    if (!trashFolder.isValid())
        return lastError();
    const FileDescriptor filesFolder(openSubfolder(trashFolder.get(), "files"));
    if (!filesFolder.isValid())
        return lastError();
    const FileDescriptor infoFolder(openSubfolder(trashFolder.get(), "info"));
    if (!infoFolder.isValid())
        return lastError();

    const QByteArray contents = trashInfo(place.infoPath, timeSource.now());
    const QByteArray base = trashBaseName(name);
    for (int counter = 1; counter <= maximumNameCounter; ++counter) {
        const QByteArray trashName = candidateName(base, counter);
        const QByteArray infoName = trashName + infoSuffix;
        const int reserved = reserve(infoFolder.get(), infoName, contents);
        if (reserved == EEXIST)
            continue;
        if (reserved != 0)
            return PlatformError::posix(reserved);
        if (renameFile(AT_FDCWD, item.c_str(), filesFolder.get(), trashName.constData()) == 0)
            return place.folder.appending("files").appending(QByteArrayView(trashName));
        const int error = errno;
        ::unlinkat(infoFolder.get(), infoName.constData(), 0);
        // files/NAME left over without its info: try the next name.
        if (error != EEXIST && error != ENOTEMPTY)
            return PlatformError::posix(error);
    }
    return PlatformError::posix(EEXIST);
}
