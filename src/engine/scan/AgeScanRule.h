#pragma once

#include "engine/safety/SafetyPolicyProtocol.h"
#include "engine/scan/ScanEnvironment.h"
#include "engine/scan/ScanRule.h"
#include "engine/scan/ScanRuleInputs.h"

#include <QDateTime>
#include <QList>
#include <memory>
#include <optional>

// The rule of every category whose row holds an age recipe (old installers,
// old downloads): its folders walked for regular files of the recipe's kind
// whose later date (modified or arrived) lies more than a number of calendar
// days before the reference time.
class AgeScanRule : public ScanRule {
public:
    // `category`'s recipe run over `searchDirectories` with `thresholdDays`;
    // a category without a recipe finds nothing.
    AgeScanRule(CleanCategory category, QList<FilePath> searchDirectories, int thresholdDays,
                std::shared_ptr<const SafetyPolicyProtocol> safetyPolicy,
                std::optional<QDateTime> referenceDate = std::nullopt, ScanEnvironment environment = {});

    // The rule of `category`'s recipe for a new scan: the recipe's folders
    // of the home folder, the age its setting gives (or its fixed age).
    static std::shared_ptr<const ScanRule> make(CleanCategory category, const ScanRuleInputs& inputs);

    CleanCategory category() const override { return category_; }
    const QList<FilePath>& searchDirectories() const { return searchDirectories_; }
    int thresholdDays() const { return thresholdDays_; }
    const std::shared_ptr<const SafetyPolicyProtocol>& safetyPolicy() const { return safetyPolicy_; }
    // The time ages are measured from; absent means the time the scan starts.
    const std::optional<QDateTime>& referenceDate() const { return referenceDate_; }

    RuleScanOutput scan(const ScanProgressCallback& progress, std::stop_token stop) const override;

private:
    CleanCategory category_;
    QList<FilePath> searchDirectories_;
    int thresholdDays_;
    std::shared_ptr<const SafetyPolicyProtocol> safetyPolicy_;
    std::optional<QDateTime> referenceDate_;
    ScanEnvironment scanEnvironment;
};
