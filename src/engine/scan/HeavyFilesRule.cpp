#include "HeavyFilesRule.h"

#include "engine/scan/FileRuleWalk.h"
#include "engine/util/ByteFormatter.h"
#include "platform/StandardFolders.h"

#include <QUuid>

HeavyFilesRule::HeavyFilesRule(std::optional<QList<FilePath>> searchDirectories, qint64 minSizeBytes,
                               std::shared_ptr<const SafetyPolicyProtocol> safetyPolicy, ScanEnvironment environment)
    : m_searchDirectories(searchDirectories ? std::move(*searchDirectories) : defaultSearchDirectories())
    , m_minSizeBytes(minSizeBytes)
    , m_safetyPolicy(std::move(safetyPolicy))
    , m_environment(std::move(environment))
{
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
    const auto judge = [this](const FilePath& path, const FileResourceInfo& info,
                              const std::optional<FileFacts>&) -> std::optional<CleanItem> {
        const qint64 size = info.allocatedSize.value_or(info.logicalSize);
        if (size < m_minSizeBytes)
            return std::nullopt;
        return CleanItem(QUuid::createUuid(), path, std::nullopt, info.logicalSize, info.allocatedSize,
                         info.modifiedAt, category(), QStringLiteral("Large file using ") + ByteFormatter::format(size),
                         CleanupStrategy::moveToTrash, false);
    };
    return FileRuleWalk(category(), m_safetyPolicy, m_environment)
        .run(m_searchDirectories, {}, judge, progress, stop);
}
