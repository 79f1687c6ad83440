#include "AgeScanRule.h"

#include "engine/scan/FileAge.h"
#include "engine/scan/FileRuleWalk.h"
#include "engine/util/DateHelpers.h"

#include <QUuid>

AgeScanRule::AgeScanRule(FilePath searchDirectory, int thresholdDays,
                         std::shared_ptr<const SafetyPolicyProtocol> safetyPolicy,
                         std::optional<QDateTime> referenceDate, ScanEnvironment environment)
    : folder(std::move(searchDirectory))
    , minimumAgeDays(thresholdDays)
    , policy(std::move(safetyPolicy))
    , fixedNow(std::move(referenceDate))
    , scanEnvironment(std::move(environment))
{
}

RuleScanOutput AgeScanRule::scan(const ScanProgressCallback& progress, std::stop_token stop) const
{
    const QDateTime now = fixedNow.value_or(scanEnvironment.clock->now());
    const auto nameTest = [this](const FilePath& path) { return acceptsExtension(path.lowercasedExtension()); };
    const auto judge = [&](const FilePath& path, const FileResourceInfo& info,
                           const std::optional<FileFacts>& facts) -> std::optional<CleanItem> {
        const std::optional<QDateTime> date = FileAge::ageDate(info, facts);
        if (!date || !DateHelpers::isOlderThan(minimumAgeDays, *date, now))
            return std::nullopt;
        return CleanItem(QUuid::createUuid(), path, std::nullopt, info.logicalSize, info.allocatedSize, date,
                         category(), reason(path.lowercasedExtension(), DateHelpers::relativeAgeDescription(*date, now)),
                         CleanupStrategy::moveToTrash, true);
    };
    return FileRuleWalk(category(), policy, scanEnvironment)
        .run({folder}, nameTest, judge, progress, stop);
}
