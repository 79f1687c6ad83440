#pragma once

#include "engine/scan/AgeScanRule.h"

// Files in Downloads untouched for a number of days, installers excluded:
// the old-downloads row's recipe over one given folder.
class OldDownloadsRule : public AgeScanRule {
public:
    OldDownloadsRule(FilePath searchDirectory, int thresholdDays,
                     std::shared_ptr<const SafetyPolicyProtocol> safetyPolicy,
                     std::optional<QDateTime> referenceDate = std::nullopt, ScanEnvironment environment = {})
        : AgeScanRule(CleanCategory::oldDownloads, {std::move(searchDirectory)}, thresholdDays, std::move(safetyPolicy),
                      std::move(referenceDate), std::move(environment))
    {
    }
};
