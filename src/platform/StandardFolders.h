#pragma once

#include "FilePath.h"

#include <QByteArray>
#include <QList>
#include <optional>

// The user's standard folders: the XDG user directories where the user set
// them (a German desktop has ~/Dokumente, ~/Bilder, ~/Musik), otherwise the
// freedesktop default names in the home folder; and the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache). The one source of these folders for the
// scan rules, the storage categories, the large-files locations and the
// protected folders: nothing else reads the user-directories file or the
// cache variable.
namespace StandardFolders {

// `movies` is the videos folder (~/Videos by default).
enum class Kind { downloads, desktop, documents, pictures, music, movies };

// The folder of `kind` for the home folder `home`, read from the XDG
// user-directories file ($XDG_CONFIG_HOME/user-dirs.dirs, else
// ~/.config/user-dirs.dirs). Absent when the folder, with its symbolic links
// resolved, is home itself or lies outside it (a Downloads that is a link to
// home), or when home resolves to "/": a walk of it would cover the whole
// home folder or more.
std::optional<FilePath> folder(Kind kind, const FilePath& home);

// The folders of `kinds` that folder() offers, in the order of `kinds`; the
// user-directories file is read and home resolved once for all of them.
QList<FilePath> folders(const QList<Kind>& kinds, const FilePath& home);

// The folder of `kind` given the text of a user-directories file. A folder
// the file names is taken only when it lies strictly inside `home`: one set
// to home itself (a disabled folder), outside it or unreadable gives
// `home` followed by the default name: "Downloads", "Desktop", "Documents",
// "Pictures", "Music" or "Videos".
FilePath folder(Kind kind, const FilePath& home, const QByteArray& userDirsFile);

// The path of the user-directories file for `home`, from the environment.
FilePath userDirsFilePath(const FilePath& home);

// The user's cache folder for `home`, from $XDG_CACHE_HOME. Absent, like
// folder(), when it resolves to home itself or outside it, or when home
// resolves to "/".
std::optional<FilePath> cacheFolder(const FilePath& home);

// The cache folder given the value of $XDG_CACHE_HOME (none when unset): the
// value when it is absolute and lies strictly inside `home`, else `home`
// followed by ".cache". A relative value, one outside home or home itself
// is ignored.
FilePath cacheFolder(const FilePath& home, const std::optional<QByteArray>& cacheHomeVariable);

}
