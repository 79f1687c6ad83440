#include "OldDownloadsRule.h"

#include "engine/scan/FileAge.h"

bool OldDownloadsRule::acceptsExtension(const QString& lowercasedExtension) const
{
    return !FileAge::isInstallerExtension(lowercasedExtension);
}

QString OldDownloadsRule::reason(const QString&, const QString& age) const
{
    return QStringLiteral("Downloaded ") + age;
}
