/*
 * Runs a list of rules in order on the calling thread and merges what they return into one sorted
 * result. Each rule's output passes through two collectors, one for items and one for skipped
 * folders, which drop duplicates and keep the first occurrence. Progress from inside a rule is
 * rewritten to scan-wide totals before it reaches the caller. The records of the shared walks are
 * opened before the first report and freed on each way out, exceptions included.
 */
#include "ScanService.h"

#include "engine/scan/ScanCancelled.h"
#include "engine/scan/ScanReporting.h"
#include "engine/util/SaturatingMath.h"
#include "platform/CanonicalFolders.h"
#include "platform/InterruptibleSleep.h"

#include <QSet>
#include <algorithm>

namespace {
// The running totals of the items kept so far.
struct Kept {
    QList<CleanItem> items;
    qint64 bytes = 0;
    QSet<FilePath> keys;
    CanonicalFolders canonicalFolders;

    // Keeps `item` unless an item for the same file was kept before: files
    // are told apart by their canonical paths, `canonicalPath` when the rule
    // gave it.
    void add(const CleanItem& item, const FilePath* canonicalPath)
    {
        // A path the rule has already resolved saves resolving it again. A later item with the
        // same key adds neither to the list nor to the bytes, so the totals match the items kept.
        const FilePath key = canonicalPath ? *canonicalPath : canonicalFolders.canonical(item.url());
        if (keys.contains(key))
            return;
        keys.insert(key);
        items.append(item);
        bytes = SaturatingMath::add(bytes, item.recoverableSize());
    }
};

// The skipped folders met, one per identity.
struct Skipped {
    // The list keeps the order of first meeting; the set beside it only answers whether an
    // identity was seen.
    QList<SkippedFolder> folders;
    QSet<QByteArray> ids;

    void add(const SkippedFolder& folder)
    {
        if (ids.contains(folder.id()))
            return;
        ids.insert(folder.id());
        folders.append(folder);
    }
};
}

ScanService::ScanService(QList<std::shared_ptr<const ScanRule>> rules, Pause pause, const Clock& clock)
    : rules_(std::move(rules)), sleepFor(std::move(pause)), timeSource(&clock)
{
}

ScanService::ScanService(QList<std::shared_ptr<const ScanRule>> rules, std::shared_ptr<SharedFolderWalks> sharedWalks,
                         Pause pause, const Clock& clock)
    : rules_(std::move(rules)), walks(std::move(sharedWalks)), sleepFor(std::move(pause)), timeSource(&clock)
{
}

ScanService::Pause ScanService::interruptibleSleep()
{
    return [](std::chrono::milliseconds duration, std::stop_token stop) {
        InterruptibleSleep::sleepFor(duration, std::move(stop));
    };
}

ScanResult ScanService::scan(const ScanProgressCallback& progress, std::stop_token stop) const
{
    // Checked before anything starts, so a scan cancelled beforehand sends no report and leaves
    // the shared walks alone.
    ScanCancelled::check(stop);
    // The shared walks' records live for this scan only, whatever ends it.
    struct WalksOfThisScan {
        // Null when the service was built without shared walks; start and end then do nothing.
        SharedFolderWalks* walks;
        explicit WalksOfThisScan(SharedFolderWalks* shared) : walks(shared)
        {
            if (walks)
                walks->startScan();
        }
        ~WalksOfThisScan()
        {
            if (walks)
                walks->endScan();
        }
        // A copy's destructor would call endScan a second time, possibly while the scan still
        // runs.
        WalksOfThisScan(const WalksOfThisScan&) = delete;
        WalksOfThisScan& operator=(const WalksOfThisScan&) = delete;
    } const walksOfThisScan(walks.get());
    progress(ScanProgress{ScanReporting::warmUpMessage(), std::nullopt, 0, 0, std::nullopt, std::nullopt});
    sleepFor(warmUpPause, stop);

    // Taken after the warm-up pause, so the duration leaves that out but includes the pauses
    // between rules.
    const qint64 start = timeSource->uptimeNanoseconds();
    Kept kept;
    Skipped skipped;
    const qsizetype count = rules_.size();

    for (qsizetype index = 0; index < count; ++index) {
        ScanCancelled::check(stop);
        const ScanRule& rule = *rules_[index];
        const CleanCategory category = rule.category();
        // The share of rules already finished: with 4 rules the third starts at 2/4 = 0.5 and ends
        // at 0.75. Without rules the loop never runs, so nothing is divided by zero.
        const double fraction = double(index) / double(count);
        progress(ScanProgress{ScanReporting::startMessage(category), category, kept.items.size(), kept.bytes, fraction,
                              std::nullopt});

        // A rule counts from zero, so its reports are added to these: 5 items before and 3
        // reported shows 8. Duplicates are dropped only after the rule returns, so the count may
        // then fall.
        const qsizetype itemsBefore = kept.items.size();
        const qint64 bytesBefore = kept.bytes;
        const auto forward = [&](const ScanProgress& report) {
            progress(ScanProgress{
                report.statusMessage, report.currentCategory.value_or(category), itemsBefore + report.itemsFoundCount,
                SaturatingMath::add(bytesBefore, report.bytesFoundCount), fraction, report.currentPath});
        };
        RuleScanOutput output;
        try {
            output = rule.scan(forward, stop);
        } catch (const ScanCancelled&) {
            // Must come before the catch-all, which would record the cancellation as a failed rule
            // and carry on.
            throw ScanCancelled();
        } catch (...) {
            // The category's name takes the place of a folder path. Whatever the failed rule had
            // found is lost, because its output was never assigned.
            skipped.add(SkippedFolder{FilePath(category.rawValue().toUtf8()),
                                      category.rawValue() + QStringLiteral(" scan failed")});
            continue;
        }

        for (const SkippedFolder& folder : output.skippedFolders)
            skipped.add(folder);
        // The paths belong to the items by index, so they are used only when both lists are
        // equally long; otherwise Kept resolves each item itself.
        const bool resolved = output.canonicalPaths.size() == output.items.size();
        for (qsizetype item = 0; item < output.items.size(); ++item)
            kept.add(output.items[item], resolved ? &output.canonicalPaths[item] : nullptr);
        progress(ScanProgress{ScanReporting::checkedMessage(category), category, kept.items.size(), kept.bytes,
                              double(index + 1) / double(count), std::nullopt});
        sleepFor(pauseAfterRule, stop);
    }
    // Catches a stop during the last rule or its pause, which no further turn of the loop would
    // check.
    ScanCancelled::check(stop);

    QList<CleanItem> items = std::move(kept.items);
    // Stable, so items of equal category and size stay in the order they were found.
    std::stable_sort(items.begin(), items.end(), [](const CleanItem& a, const CleanItem& b) {
        if (a.category() != b.category())
            return a.category() < b.category();
        return a.recoverableSize() > b.recoverableSize();
    });
    const double duration = double(timeSource->uptimeNanoseconds() - start) / 1e9;
    return ScanResult{items, duration, skipped.folders};
}
