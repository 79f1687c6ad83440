/*
 * Runs a cleanup over the selected items and gathers one result for each. clean() obtains a single
 * policy for the run, hands every planned item to cleanItem() in order, and reads the free space
 * before the first and after the last. In cleanItem() the refusals come before the move or
 * removal, and a refused or failed item is recorded as a result, so the run goes on to the next.
 */
#include "CleanerService.h"

#include "engine/clean/FileActions.h"
#include "platform/FileChecks.h"

namespace {

// Lets the policy judge the resolved path that will be acted on, with the item's other details
// unchanged.
CleanItem withPath(const CleanItem& item, const FilePath& path)
{
    return CleanItem(item.id(), path, item.name(), item.logicalSize(), item.allocatedSize(), item.modifiedAt(),
                     item.category(), item.reason(), item.cleanupStrategy(), item.isSelected());
}

} // namespace

CleanerService::CleanerService(PolicySource policyForRun, const FileManager& fileManager)
    : policySource(std::move(policyForRun)), fileManager_(fileManager)
{
}

CleanerService::CleanerService(std::shared_ptr<const SafetyPolicyProtocol> safetyPolicy, const FileManager& fileManager)
    : CleanerService(PolicySource([safetyPolicy] { return safetyPolicy; }), fileManager)
{
}

CleanupSummary CleanerService::clean(const QList<CleanItem>& items, const DiskSpaceServiceProtocol& diskSpace,
                                     const ProgressCallback& progress) const
{
    CleanupSummary summary;
    summary.diskFreeBefore = diskSpace.getDiskSpace().freeBytes;
    // Collected first so that progress has a fixed total: with 3 of 5 items selected it reports 1,
    // 2 and 3 out of 3.
    QList<CleanItem> plan;
    for (const CleanItem& item : items) {
        if (item.isSelected())
            plan.append(item);
    }
    // Held here for the whole loop, since cleanItem() gets only a bare pointer. An empty source
    // gives null, which refuses each item.
    const std::shared_ptr<const SafetyPolicyProtocol> policy = policySource ? policySource() : nullptr;
    for (const CleanItem& item : plan) {
        summary.results.append(cleanItem(item, policy.get()));
        if (progress)
            progress(summary.results.last(), summary.results.size(), plan.size());
    }
    summary.diskFreeAfter = diskSpace.getDiskSpace().freeBytes;
    return summary;
}

ItemCleanupResult CleanerService::cleanItem(const CleanItem& item, const SafetyPolicyProtocol* policy) const
{
    const FilePath target = item.url().withCanonicalParent();
    if (!policy || FileChecks::isSymbolicLink(target))
        return {item, CleanupItemStatus::skipped(rejectedMessage), 0};
    if (!policy->mayClean(withPath(item, target))) {
        // A folder on a read-only disk is refused as not deletable: the
        // disk is what the user needs to hear about.
        if (const std::optional<PlatformError> error = fileManager_.folderWriteError(target))
            return {item, CleanupItemStatus::failure(FileActions::humanMessage(*error)), 0};
        return {item, CleanupItemStatus::skipped(rejectedMessage), 0};
    }
    if (!fileManager_.fileExists(target))
        return {item, CleanupItemStatus::skipped(missingMessage), 0};

    std::optional<PlatformError> error;
    if (item.cleanupStrategy() == CleanupStrategy::safeDelete) {
        error = fileManager_.removeItem(target);
    } else if (auto moved = fileManager_.trashItem(target); std::holds_alternative<PlatformError>(moved)) {
        error = std::get<PlatformError>(std::move(moved));
    }
    if (error)
        return {item, CleanupItemStatus::failure(FileActions::humanMessage(*error)), 0};
    return {item, CleanupItemStatus::success(), item.recoverableSize()};
}
