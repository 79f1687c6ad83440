#pragma once

#include "engine/models/CleanCategory.h"
#include "engine/models/CleanItem.h"
#include "engine/safety/SafetyPolicyProtocol.h"
#include "engine/scan/ListedFile.h"
#include "engine/scan/ScanEnvironment.h"
#include "engine/scan/ScanRule.h"
#include "engine/util/FileResourceInfo.h"

#include <QList>
#include <functional>
#include <memory>
#include <optional>

// The walk the heavy-files, old-downloads and old-installers rules share:
// each folder is walked without hidden entries and package contents; each
// entry is checked for cancellation, may trigger a throttled report, passes
// the rule's name test (before any facts are read), must be a regular file
// that is neither a link nor a package, passes the rule's own test and then
// the safety policy. The items found are told with the next throttled
// report, and once more when the walk ends if any came after the last one,
// so the last report carries the final counts. The output carries each
// item's canonical path. With the scan's shared walks in the environment,
// a folder another rule walks too is listed and its facts read only once.
class FileRuleWalk {
public:
    // The rule's own test on a regular file: the item to offer, or none.
    // `facts` are the entry's raw facts (for the date added).
    using Judge = std::function<std::optional<CleanItem>(const ListedFile& file, const FileResourceInfo& info,
                                                         const std::optional<FileFacts>& facts)>;
    // The test on the entry's name alone; entries it refuses cost no facts.
    using NameTest = std::function<bool(const ListedFile& file)>;

    FileRuleWalk(CleanCategory category, std::shared_ptr<const SafetyPolicyProtocol> safetyPolicy,
                 ScanEnvironment environment)
        : ruleCategory(category), policy(std::move(safetyPolicy)), scanEnvironment(std::move(environment))
    {
    }

    // The options every rule walk lists its folders with.
    static DirectoryWalker::Options walkOptions();
    // Tells the scan's shared walks, if the environment has them, that a
    // rule will walk `folders`: built with the rule, before the scan runs.
    static void announce(const ScanEnvironment& environment, const QList<FilePath>& folders);

    RuleScanOutput run(const QList<FilePath>& folders, const NameTest& nameTest, const Judge& judge,
                       const ScanProgressCallback& progress, const std::stop_token& stop) const;

private:
    CleanCategory ruleCategory;
    std::shared_ptr<const SafetyPolicyProtocol> policy;
    ScanEnvironment scanEnvironment;
};
