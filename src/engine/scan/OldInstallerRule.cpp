/*
 * Builds the old-installers rule from the scan's inputs, taking just the extensions that the
 * old-downloads test refuses.
 */
#include "OldInstallerRule.h"

#include "engine/scan/FileAge.h"

std::shared_ptr<const ScanRule> OldInstallerRule::make(const ScanRuleInputs& inputs)
{
    return std::make_shared<const OldInstallerRule>(inputs.downloads, inputs.installerDays, inputs.policy);
}

bool OldInstallerRule::acceptsExtension(const QString& lowercasedExtension) const
{
    return FileAge::isInstallerExtension(lowercasedExtension);
}

QString OldInstallerRule::reason(const QString& lowercasedExtension, const QString& age) const
{
    // "dmg" and "3 days ago" give "DMG installer downloaded 3 days ago".
    return lowercasedExtension.toUpper() + QStringLiteral(" installer downloaded ") + age;
}
