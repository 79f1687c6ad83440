#pragma once

#include "engine/scan/AgeScanRule.h"

// Disk images, installers and Linux packages (dmg, pkg, deb, rpm) in
// Downloads older than a number of days: the old-installers row's recipe
// over one given folder.
class OldInstallerRule : public AgeScanRule {
public:
    OldInstallerRule(FilePath searchDirectory, int thresholdDays,
                     std::shared_ptr<const SafetyPolicyProtocol> safetyPolicy,
                     std::optional<QDateTime> referenceDate = std::nullopt, ScanEnvironment environment = {})
        : AgeScanRule(CleanCategory::oldInstallers, {std::move(searchDirectory)}, thresholdDays,
                      std::move(safetyPolicy), std::move(referenceDate), std::move(environment))
    {
    }
};
