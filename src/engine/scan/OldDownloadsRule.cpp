/*
 * Builds the old-downloads rule from the scan's inputs, with its file test and the wording of its
 * reason.
 */
#include "OldDownloadsRule.h"

#include "engine/scan/FileAge.h"

std::shared_ptr<const ScanRule> OldDownloadsRule::make(const ScanRuleInputs& inputs)
{
    return std::make_shared<const OldDownloadsRule>(inputs.downloads, inputs.downloadsDays, inputs.policy);
}

bool OldDownloadsRule::acceptsExtension(const QString& lowercasedExtension) const
{
    // A file without an extension passes too.
    return !FileAge::isInstallerExtension(lowercasedExtension);
}

QString OldDownloadsRule::reason(const QString&, const QString& age) const
{
    // For example "Downloaded 3 days ago".
    return QStringLiteral("Downloaded ") + age;
}
