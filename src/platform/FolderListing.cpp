/*
 * Lists one folder without going below it. Both functions copy out what they keep from each
 * directory entry and close the listing after the loop.
 */
#include "FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace FolderListing {

std::optional<QList<FilePath>> foldersNamed(const FilePath& folder, QByteArrayView suffix, std::stop_token stop)
{
    QList<FilePath> folders;
    DIR* listing = ::opendir(folder.c_str());
    // A stop asked for before an unreadable folder still gives an absent result, so the caller can
    // tell it from an empty list.
    if (!listing)
        return stop.stop_requested() ? std::nullopt : std::optional(folders);
    // The descriptor belongs to the listing and is closed by closedir().
    const int fd = ::dirfd(listing);
    bool stopped = false;
    while (true) {
        if (stop.stop_requested()) {
            stopped = true;
            break;
        }
        const dirent* entry = ::readdir(listing);
        if (!entry)
            break;
        const QByteArrayView name(entry->d_name);
        if (name.startsWith('.') || !name.endsWith(suffix))
            continue;
        // The entry itself, not what a link points to.
        struct stat facts {};
        // An entry that vanished since it was read fails here and is left out.
        if (::fstatat(fd, entry->d_name, &facts, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(facts.st_mode))
            continue;
        folders.append(folder.appending(name));
    }
    ::closedir(listing);
    if (stopped)
        return std::nullopt;
    return folders;
}

QList<QByteArray> names(const FilePath& folder)
{
    QList<QByteArray> found;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return found;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArrayView name(entry->d_name);
        if (name != "." && name != "..")
            found.append(name.toByteArray());
    }
    ::closedir(listing);
    return found;
}

} // namespace FolderListing
