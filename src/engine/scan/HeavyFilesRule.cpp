/*
 * Offers single files that take up at least a minimum space on disk. The rule supplies folders and
 * a size test, and FileRuleWalk lists the files, asks the safety policy and reports. Items start
 * unticked, since size alone does not show that a file is unwanted.
 */
#include "HeavyFilesRule.h"

#include "engine/scan/FileRuleWalk.h"
#include "engine/util/ByteFormatter.h"
#include "engine/util/ItemIds.h"
#include "platform/StandardFolders.h"

// Only an absent list brings in the default folders; an empty list is kept and finds nothing.
HeavyFilesRule::HeavyFilesRule(std::optional<QList<FilePath>> searchDirectories, qint64 minSizeBytes,
                               std::shared_ptr<const SafetyPolicyProtocol> safetyPolicy, ScanEnvironment environment)
    : searchDirectories_(searchDirectories ? std::move(*searchDirectories) : defaultSearchDirectories()),
      minSizeBytes_(minSizeBytes), safetyPolicy_(std::move(safetyPolicy)), scanEnvironment(std::move(environment))
{
    FileRuleWalk::announce(scanEnvironment, searchDirectories_);
}

std::shared_ptr<const ScanRule> HeavyFilesRule::make(const ScanRuleInputs& inputs)
{
    ScanEnvironment environment;
    environment.sharedWalks = inputs.sharedWalks;
    // Without a home folder in the inputs this passes an empty list, not an absent one, so the
    // constructor does not fall back to the user's own home.
    return std::make_shared<const HeavyFilesRule>(defaultSearchDirectories(inputs.home), defaultMinSizeBytes,
                                                  inputs.policy, std::move(environment));
}

QList<FilePath> HeavyFilesRule::defaultSearchDirectories(const std::optional<FilePath>& home)
{
    if (!home)
        return {};
    return StandardFolders::folders(
        {StandardFolders::Kind::downloads, StandardFolders::Kind::desktop, StandardFolders::Kind::movies}, *home);
}

RuleScanOutput HeavyFilesRule::scan(const ScanProgressCallback& progress, std::stop_token stop) const
{
    const auto judge = [this](const ListedFile& file, const FileResourceInfo& info,
                              const std::optional<FileFacts>&) -> std::optional<CleanItem> {
        // A sparse file of 2 GB holding 10 MB on disk is judged as 10 MB. The logical size stands
        // in when the allocated size is unknown.
        const qint64 size = info.allocatedSize.value_or(info.logicalSize);
        // The limit itself qualifies: with the default, 524,288,000 bytes is offered and one byte
        // less is not.
        if (size < minSizeBytes_)
            return std::nullopt;
        return CleanItem(ItemIds::next(), file.path(), std::nullopt, info.logicalSize, info.allocatedSize,
                         info.modifiedAt, category(), QStringLiteral("Large file using ") + ByteFormatter::format(size),
                         CleanupStrategy::moveToTrash, false);
    };
    // The empty name test lets every name through, so facts are read for each regular file.
    return FileRuleWalk(category(), safetyPolicy_, scanEnvironment).run(searchDirectories_, {}, judge, progress, stop);
}
