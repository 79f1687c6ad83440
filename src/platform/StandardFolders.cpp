/*
 * Finds the user's standard folders in two layers. The inner one works on given text: it looks up
 * a kind's variable, standardizes the value and keeps it only strictly inside home, else puts a
 * default name below home. The outer one, the overloads that take no file text or variable value,
 * reads the file or the environment, calls the inner one and withholds a folder that leaves home
 * once links are resolved. Nothing is kept between calls, so a changed file counts from the next
 * call on.
 */
#include "StandardFolders.h"

#include <QList>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char* variableName(StandardFolders::Kind kind)
{
    switch (kind) {
    case StandardFolders::Kind::downloads:
        return "XDG_DOWNLOAD_DIR";
    case StandardFolders::Kind::desktop:
        return "XDG_DESKTOP_DIR";
    case StandardFolders::Kind::documents:
        return "XDG_DOCUMENTS_DIR";
    case StandardFolders::Kind::pictures:
        return "XDG_PICTURES_DIR";
    case StandardFolders::Kind::music:
        return "XDG_MUSIC_DIR";
    case StandardFolders::Kind::movies:
        return "XDG_VIDEOS_DIR";
    }
    return "";
}

const char* fallbackName(StandardFolders::Kind kind)
{
    switch (kind) {
    case StandardFolders::Kind::downloads:
        return "Downloads";
    case StandardFolders::Kind::desktop:
        return "Desktop";
    case StandardFolders::Kind::documents:
        return "Documents";
    case StandardFolders::Kind::pictures:
        return "Pictures";
    case StandardFolders::Kind::music:
        return "Music";
    case StandardFolders::Kind::movies:
        return "Videos";
    }
    return "";
}

// The text between the quotes of `value`, backslash escapes undone.
std::optional<QByteArray> unquoted(QByteArrayView value)
{
    // The size check comes first because a lone quote would pass as both the opening and the
    // closing one.
    if (value.size() < 2 || !value.startsWith('"') || !value.endsWith('"'))
        return std::nullopt;
    QByteArray out;
    const QByteArrayView inner = value.sliced(1, value.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        // A backslash is dropped and the character after it is taken as it stands, so a\"b gives
        // a"b. A backslash at the very end has nothing to escape and is kept.
        if (inner[i] == '\\' && i + 1 < inner.size())
            ++i;
        out.append(inner[i]);
    }
    return out;
}

// The value written for `variable` (the last line naming it), "$HOME/"
// expanded; none when the file does not set it or sets it to something
// that is neither below $HOME nor absolute.
std::optional<FilePath> configuredValue(const QByteArray& file, const char* variable, const FilePath& home)
{
    std::optional<FilePath> found;
    // The '=' belongs to the key, so a variable whose name merely begins with this one does not
    // match.
    const QByteArray key = QByteArray(variable) + '=';
    for (const QByteArray& rawLine : file.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (!line.startsWith(key))
            continue;
        const std::optional<QByteArray> value = unquoted(QByteArrayView(line).sliced(key.size()));
        if (!value)
            continue;
        // Each usable line overwrites the one before it. A line with a bad value leaves `found`
        // alone, so an earlier good value survives it.
        if (*value == "$HOME")
            found = home;
        else if (value->startsWith("$HOME/"))
            found = home.appending(QByteArrayView(*value).sliced(6));
        else if (value->startsWith('/'))
            found = FilePath(*value);
    }
    return found;
}

// A user-directories file is a few lines; anything beyond this is not read.
constexpr qsizetype maxUserDirsFileSize = 65536;

// Only a regular file is read: a pipe or a device in its place must not
// block the caller.
QByteArray readSmallFile(const FilePath& path)
{
    // O_NONBLOCK lets the open of a pipe without a writer return at once. The type is then checked
    // on the descriptor, not the path, so the file checked is the file read.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        return {};
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return {};
    }
    QByteArray contents;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        // The size is tested before appending, so the text can pass the limit by less than one
        // buffer. A read error ends the loop too, and what was read so far is returned.
        if (count <= 0 || contents.size() >= maxUserDirsFileSize)
            break;
        contents.append(buffer, count);
    }
    ::close(descriptor);
    return contents;
}
}

namespace StandardFolders {

namespace {

// `configured` standardized when it lies strictly inside the standardized
// home, else home followed by `fallback`.
FilePath strictlyInsideOr(const std::optional<FilePath>& configured, const FilePath& standardHome, const char* fallback)
{
    if (configured) {
        const FilePath candidate = configured->standardized();
        if (candidate != standardHome && candidate.isInside(standardHome))
            return candidate;
    }
    return standardHome.appending(fallback);
}

// `chosen` unless, with links resolved, it is home itself or lies outside
// it, or home is the whole disk.
std::optional<FilePath> offeredPath(FilePath chosen, const FilePath& resolvedHome)
{
    // The resolved path serves only for the checks; the caller gets `chosen` with its links
    // intact. With home /home/ana, a Music folder that links to /data/music resolves outside home
    // and is withheld.
    const FilePath resolved = chosen.canonical();
    if (resolvedHome == FilePath("/") || resolved == resolvedHome || !resolved.isInside(resolvedHome))
        return std::nullopt;
    return chosen;
}

std::optional<FilePath> offered(Kind kind, const FilePath& home, const QByteArray& userDirsFile,
                                const FilePath& resolvedHome)
{
    return offeredPath(folder(kind, home, userDirsFile), resolvedHome);
}

} // namespace

FilePath folder(Kind kind, const FilePath& home, const QByteArray& userDirsFile)
{
    // The same standardized home expands "$HOME/" and marks the boundary, so the two compare
    // alike. For home /home/ana, "$HOME/Bilder" gives /home/ana/Bilder, while "/mnt/pics" for
    // pictures gives /home/ana/Pictures.
    const FilePath standardHome = home.standardized();
    return strictlyInsideOr(configuredValue(userDirsFile, variableName(kind), standardHome), standardHome,
                            fallbackName(kind));
}

std::optional<FilePath> folder(Kind kind, const FilePath& home)
{
    return offered(kind, home, readSmallFile(userDirsFilePath(home)), home.canonical());
}

QList<FilePath> folders(const QList<Kind>& kinds, const FilePath& home)
{
    const QByteArray userDirsFile = readSmallFile(userDirsFilePath(home));
    const FilePath resolvedHome = home.canonical();
    QList<FilePath> result;
    for (const Kind kind : kinds) {
        // A withheld folder leaves no gap, so the result can be shorter than `kinds` and its
        // positions need not match. Two kinds set to one folder list it twice.
        if (const std::optional<FilePath> folder = offered(kind, home, userDirsFile, resolvedHome))
            result.append(*folder);
    }
    return result;
}

FilePath userDirsFilePath(const FilePath& home)
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // An empty or relative value counts as unset.
    if (configHome && configHome[0] == '/')
        return FilePath(configHome).appending("user-dirs.dirs");
    return home.appending(".config/user-dirs.dirs");
}

FilePath cacheFolder(const FilePath& home, const std::optional<QByteArray>& cacheHomeVariable)
{
    std::optional<FilePath> configured;
    if (cacheHomeVariable && cacheHomeVariable->startsWith('/'))
        configured = FilePath(*cacheHomeVariable);
    return strictlyInsideOr(configured, home.standardized(), ".cache");
}

std::optional<FilePath> cacheFolder(const FilePath& home)
{
    std::optional<QByteArray> variable;
    if (const char* value = std::getenv("XDG_CACHE_HOME"))
        variable = QByteArray(value);
    return offeredPath(cacheFolder(home, variable), home.canonical());
}

}
