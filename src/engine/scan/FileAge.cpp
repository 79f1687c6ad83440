#include "FileAge.h"

namespace FileAge {

std::optional<QDateTime> ageDate(const FileResourceInfo& info, const std::optional<FileFacts>& facts)
{
    const std::optional<QDateTime> added = facts ? facts->addedAt : std::nullopt;
    if (info.modifiedAt && added)
        return qMax(*info.modifiedAt, *added);
    return info.modifiedAt ? info.modifiedAt : added;
}

bool isInstallerExtension(const QString& lowercasedExtension)
{
    return lowercasedExtension == u"dmg" || lowercasedExtension == u"pkg";
}

}
