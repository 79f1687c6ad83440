/*
 * Walks a rule's folders and gathers the files it may offer. Each entry goes through tests ordered
 * by cost: the listed type, the name, the facts read from disk, the rule's judge and last the
 * safety policy. Accepted items, their canonical paths and the byte total grow together, and the
 * progress reports draw on those running totals. Folders are announced to the shared walks
 * beforehand, with the same options the run later uses.
 */
#include "FileRuleWalk.h"

#include "engine/scan/ScanCancelled.h"
#include "engine/scan/ScanReporting.h"
#include "engine/scan/SkippedFolderLog.h"
#include "engine/util/SaturatingMath.h"
#include "platform/CanonicalFolders.h"
#include "platform/FileManager.h"
#include "platform/ProgressThrottle.h"

DirectoryWalker::Options FileRuleWalk::walkOptions()
{
    DirectoryWalker::Options options;
    options.skipsHiddenFiles = true;
    options.skipsPackageDescendants = true;
    return options;
}

void FileRuleWalk::announce(const ScanEnvironment& environment, const QList<FilePath>& folders)
{
    if (!environment.sharedWalks)
        return;
    // The options must match those of the run, so both come from walkOptions().
    for (const FilePath& folder : folders)
        environment.sharedWalks->expect(folder, walkOptions());
}

RuleScanOutput FileRuleWalk::run(const QList<FilePath>& folders, const NameTest& nameTest, const Judge& judge,
                                 const ScanProgressCallback& progress, const std::stop_token& stop) const
{
    ScanCancelled::check(stop);
    progress(ScanReporting::ruleReport(ScanReporting::startMessage(ruleCategory), ruleCategory, 0, 0));

    SkippedFolderLog log;
    // Lives for one run, so no folder resolved in an earlier scan is reused.
    CanonicalFolders canonicalFolders;
    RuleScanOutput output;
    QList<CleanItem>& items = output.items;
    qint64 bytes = 0;
    // Items found since the last report: they are told at the next report
    // that is due, and at the end of the walk.
    bool foundUnreported = false;
    const auto reportFound = [&] {
        progress(ScanReporting::ruleReport(ScanReporting::foundMessage(ruleCategory, items.size()), ruleCategory,
                                           items.size(), bytes));
        foundUnreported = false;
    };
    ProgressThrottle throttle(*scanEnvironment.clock, ScanReporting::reportIntervalNanoseconds);
    const QString checking = ScanReporting::checkingMessage(ruleCategory);
    const DirectoryWalker::Options options = walkOptions();

    for (const FilePath& folder : folders) {
        ScanCancelled::check(stop);
        // A folder that does not exist is passed over without an entry in the skipped-folder log.
        if (!FileManager::defaultManager().fileExists(folder))
            continue;
        const auto visit = [&](const DirectoryEntry& entry, const SharedFolderWalks::FactsReader& readFacts) {
            ScanCancelled::check(stop);
            // Asked before the entry is tested, so progress keeps moving through long stretches of
            // files the rule refuses. A find is told here at the next due entry, not when it is
            // made.
            if (throttle.isDue()) {
                if (foundUnreported)
                    reportFound();
                else
                    progress(ScanReporting::ruleReport(checking, ruleCategory, items.size(), bytes, entry.path));
            }
            // Folders, links and the like fail the regular-file test
            // whatever their facts: the listing's type spares the stat.
            if (entry.kind != DirectoryEntry::Kind::regularFile)
                return;
            // Holds a reference to the entry's path, so it must not outlive this visit.
            const ListedFile file(entry.path);
            if (nameTest && !nameTest(file))
                return;
            // The first disk read for this entry, put off until the name has passed.
            const std::optional<FileFacts> facts = readFacts();
            const FileResourceInfo info = FileResourceInfo::from(facts);
            // The type is tested again because the listing may be out of date by now, and the
            // listed type alone does not tell a package.
            if (!info.isRegularFile || info.isSymbolicLink || info.isPackage)
                return;
            std::optional<CleanItem> item = judge(file, info, facts);
            if (!item)
                return;
            // The facts just read say the entry exists and is no link:
            // its canonical path is its folder's followed by its name.
            const FilePath canonicalFolder = canonicalFolders.canonicalFolder(entry.path.parent());
            // The policy has the last word, and is asked only about files the rule wants.
            if (!policy->mayRecommendListedFile(canonicalFolder, entry.name, ruleCategory))
                return;
            // The size is read before the next line moves the item away.
            bytes = SaturatingMath::add(bytes, item->recoverableSize());
            items.append(std::move(*item));
            // Appended in step with the items: the path at an index belongs to the item at that
            // index.
            output.canonicalPaths.append(canonicalFolder.appending(QByteArrayView(entry.name)));
            foundUnreported = true;
        };
        // Both branches use the same options, visitor and log, so an entry is judged alike whether
        // or not the walk is shared.
        if (scanEnvironment.sharedWalks)
            scanEnvironment.sharedWalks->walk(folder, options, *scanEnvironment.walker, *scanEnvironment.facts, visit,
                                              log.handler());
        else
            SharedFolderWalks::walkDisk(folder, options, *scanEnvironment.walker, *scanEnvironment.facts, visit,
                                        log.handler());
    }
    // Skipped when the last report already told of every item.
    if (foundUnreported)
        reportFound();
    output.skippedFolders = log.folders();
    return output;
}
