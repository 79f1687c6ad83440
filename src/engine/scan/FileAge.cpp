/*
 * Picks the date a file's age is counted from and tells installer extensions from others.
 */
#include "FileAge.h"

#include <algorithm>
#include <array>

namespace FileAge {

std::optional<QDateTime> ageDate(const FileResourceInfo& info, const std::optional<FileFacts>& facts)
{
    const std::optional<QDateTime> added = facts ? facts->addedAt : std::nullopt;
    // A file modified two years ago but added yesterday counts as one day old.
    if (info.modifiedAt && added)
        return qMax(*info.modifiedAt, *added);
    return info.modifiedAt ? info.modifiedAt : added;
}

bool isInstallerExtension(const QString& lowercasedExtension)
{
    // Disk images and packages of both platforms: once installed they are not needed.
    static constexpr std::array<QStringView, 4> installerExtensions{u"dmg", u"pkg", u"deb", u"rpm"};
    // The match is exact: "DMG" is not found, so callers must lower-case first.
    return std::find(installerExtensions.begin(), installerExtensions.end(), lowercasedExtension)
           != installerExtensions.end();
}

}
