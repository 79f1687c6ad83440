#pragma once

#include "platform/Clock.h"
#include "platform/FilePath.h"
#include "platform/PlatformError.h"

#include <QDateTime>
#include <functional>
#include <optional>
#include <variant>

// The user's Trash as freedesktop.org's Trash layout sets it out, so
// desktop file managers list what we move there and can restore it.
//
// A trash folder holds files/ (the trashed items) and info/ (one NAME.trashinfo
// per item with its original path and deletion date). An item goes to the home
// trash when it lives on the same file system, else to the trash at the top of
// its own file system. The move is one rename: nothing is ever copied across
// file systems and nothing in the Trash is ever replaced.
class Trash {
public:
    // renameat2 with RENAME_NOREPLACE: 0, or -1 with errno set.
    using RenameFunction = std::function<int(int fromDirectory, const char* from, int toDirectory, const char* to)>;

    // `rename` replaces the system call, for tests that make the move fail.
    explicit Trash(const Clock& clock = Clock::system(), RenameFunction rename = {});

    // Moves the item at `path` to the Trash (a final symbolic link is moved
    // itself, not its target) and returns its new path, files/NAME. On failure
    // returns the POSIX error that stopped it and leaves no trace in the Trash.
    std::variant<FilePath, PlatformError> moveToTrash(const FilePath& path) const;

    // $XDG_DATA_HOME/Trash when XDG_DATA_HOME is set and absolute, else
    // ~/.local/share/Trash; absent without a home folder. Not created here.
    static std::optional<FilePath> homeTrashFolder();

    // The trash folder for items on the file system whose root is `topDirectory`:
    // $topdir/.Trash/$uid when $topdir/.Trash is a real directory with the
    // sticky bit, else $topdir/.Trash-$uid. Created (mode 0700) when missing;
    // refused when it is a symbolic link, not a directory or not ours.
    static std::variant<FilePath, PlatformError> topDirectoryTrash(const FilePath& topDirectory);

    // The text of a .trashinfo file. `path` is absolute for the home trash and
    // relative to the top directory for a top-directory trash.
    static QByteArray trashInfo(const QByteArray& path, const QDateTime& deletionDate);
    // Every byte outside A-Z a-z 0-9 - . _ ~ / as %XX, as in a URL path.
    static QByteArray percentEncoded(const QByteArray& bytes);

private:
    const Clock& timeSource;
    RenameFunction renameFile;
};
