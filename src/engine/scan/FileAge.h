#pragma once

#include "engine/util/FileResourceInfo.h"
#include "platform/FileFacts.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The age the old-downloads and old-installers rules judge a file by.
namespace FileAge {

// The later of the file's modification date and the date it arrived in its
// folder, whichever are known; none when neither is.
std::optional<QDateTime> ageDate(const FileResourceInfo& info, const std::optional<FileFacts>& facts);

// True for "dmg", "pkg", "deb" and "rpm" (compared lower-cased): installers.
// The old-installers rule keeps only these; the old-downloads rule leaves them out.
bool isInstallerExtension(const QString& lowercasedExtension);

}
