#include "HomeFolder.h"

#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace HomeFolder {
namespace {

std::optional<FilePath> usable(const std::optional<QByteArray>& candidate)
{
    if (!candidate || !candidate->startsWith('/'))
        return std::nullopt;
    FilePath path = FilePath(*candidate).standardized();
    // Written as "/" or a link to it: either way the whole disk.
    if (path == FilePath("/") || path.canonical() == FilePath("/"))
        return std::nullopt;
    return path;
}

std::optional<QByteArray> passwordDatabaseHome()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return std::nullopt;
    return QByteArray(found->pw_dir);
}

} // namespace

std::optional<FilePath> choose(const std::optional<QByteArray>& environmentHome,
                               const std::optional<QByteArray>& passwordDatabaseHome)
{
    if (auto home = usable(environmentHome))
        return home;
    return usable(passwordDatabaseHome);
}

std::optional<FilePath> path()
{
    // Asked often (paths shown with "~"): the password database is read only
    // when $HOME does not give a home folder.
    std::optional<QByteArray> environment;
    if (const char* value = ::getenv("HOME"))
        environment = QByteArray(value);
    if (auto home = usable(environment))
        return home;
    return usable(passwordDatabaseHome());
}

} // namespace HomeFolder
