#include "OldInstallerRule.h"

#include "engine/scan/FileAge.h"

bool OldInstallerRule::acceptsExtension(const QString& lowercasedExtension) const
{
    return FileAge::isInstallerExtension(lowercasedExtension);
}

QString OldInstallerRule::reason(const QString& lowercasedExtension, const QString& age) const
{
    return lowercasedExtension.toUpper() + QStringLiteral(" installer downloaded ") + age;
}
