#pragma once

#include "engine/scan/FileAge.h"
#include "platform/FilePath.h"

// The tests an age rule picks its files by, on the name's extension alone
// (no facts are read): one per kind of file a rule offers.
namespace FileNameTests {

// Disk images and packages: dmg, pkg, deb and rpm, in any letter case.
inline bool isInstaller(const QString& lowercasedExtension)
{
    return FileAge::isInstallerExtension(lowercasedExtension);
}

// Every file but an installer: the old downloads leave those to the
// old-installers rule.
inline bool isNotInstaller(const QString& lowercasedExtension)
{
    return !isInstaller(lowercasedExtension);
}

}
