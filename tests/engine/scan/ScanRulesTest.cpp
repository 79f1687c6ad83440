/*
 * Checks the rules for heavy files, old downloads and old installers, first one at a time and then
 * sharing their folder walks within a scan. Files are real but mostly tiny; their sizes and dates
 * come from injected facts, time from a manual clock, and read errors from the walker. A hook on
 * fact reads lets a test move the clock or request a stop at an exact point of the walk. The
 * sharing tests first record what each rule gives alone, then compare that with runs over common
 * walks, using counters for folder opens and fact reads. Counters and collected reports add up
 * over a test, so later checks clear them or subtract a baseline.
 */
#include "engine/safety/SafetyPolicy.h"
#include "LocalTime.h"
#include "engine/scan/HeavyFilesRule.h"
#include "engine/scan/OldDownloadsRule.h"
#include "engine/scan/OldInstallerRule.h"
#include "engine/scan/ScanCancelled.h"
#include "engine/scan/ScanService.h"
#include "engine/scan/FileRuleWalk.h"
#include "engine/scan/SharedFolderWalks.h"
#include "platform/ManualClock.h"

#include "FakeFileFacts.h"
#include "FaultyWalker.h"
#include "RuleOutputNames.h"
#include "TempDir.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
// Taken from the rule, but the reason texts expected below, such as "524.3 MB", are written out
// and must change with this default.
constexpr qint64 heavy = HeavyFilesRule::defaultMinSizeBytes;

// The faulty walker that counts how often each start folder is opened.
class CountingWalker : public FaultyWalker {
public:
    // Gives 0 for a folder that was never opened. It uses find() because operator[] would insert
    // an entry and cannot be called on a const map.
    int opens(const FilePath& folder) const
    {
        const auto count = openCounts.find(folder.native());
        return count == openCounts.end() ? 0 : count->second;
    }

protected:
    // Counts subfolders as well as start folders, and counts before passing the call on, so an
    // open that fails is included.
    int openFolder(int parent, const char* name, const FilePath& path, bool followsLink) const override
    {
        ++openCounts[path.native()];
        return FaultyWalker::openFolder(parent, name, path, followsLink);
    }

private:
    // Mutable because openFolder() is const. Nothing locks it, so a walker must not be used from
    // two threads at once.
    mutable std::map<QByteArray, int> openCounts;
};

// Everything a rule's output tells, in its order (item ids aside, which are
// new for every item).
QStringList described(const RuleScanOutput& output)
{
    QStringList lines;
    for (qsizetype i = 0; i < output.items.size(); ++i) {
        const CleanItem& item = output.items[i];
        // Each arg() call fills the lowest-numbered markers still left, so the calls must stay in
        // the order of the columns. An unknown allocated size is written as -1 and a missing date
        // or canonical path as empty text, so that absence shows up in a comparison too.
        lines.append(QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7 | %8")
                         .arg(item.url().toString(), item.category().rawValue(), item.reason())
                         .arg(item.logicalSize())
                         .arg(item.allocatedSize().value_or(-1))
                         .arg(item.modifiedAt() ? item.modifiedAt()->toString(Qt::ISODateWithMs) : QString())
                         .arg(item.isSelected())
                         .arg(i < output.canonicalPaths.size() ? output.canonicalPaths[i].toString() : QString()));
    }
    // Kept in the order the rule gave, so a change in the order of skipped folders also counts as
    // a difference.
    for (const SkippedFolder& skipped : output.skippedFolders)
        lines.append(QStringLiteral("skipped %1 | %2").arg(skipped.path.toString(), skipped.reason));
    return lines;
}

// A home folder in a temporary folder, read through injected facts, walker and clock.
class ScanRulesTest : public ::testing::Test {
protected:
    ScanRulesTest()
    {
        // Makes Downloads exist in all tests; other folders such as Desktop appear only when a
        // test puts a file in them.
        tmp.makeDir("home/Downloads");
        home = FilePath(tmp.file("home")).canonical();
        policy = std::make_shared<SafetyPolicy>(home);
        environment.walker = walker;
        environment.facts = facts;
        // A plain pointer to a fixture member, so rules built from this environment must not be
        // used after the fixture is gone.
        environment.clock = &clock;
    }

    // `size` is the size of the file on disk. Tests that need other sizes or dates pass the
    // returned path to setAllocated() or setDates().
    QByteArray file(const char* relative, qint64 size = 1)
    {
        return tmp.makeFile("home/" + QByteArray(relative), size);
    }
    // Only builds the path; nothing is created.
    QByteArray path(const char* relative) const { return home.appending(relative).native(); }
    FilePath folder(const char* relative) const { return home.appending(relative); }

    // An empty `allocated` stands for an unknown allocation. The logical size defaults to 1, so a
    // file is not found heavy by its logical size unless the test asks for it.
    void setAllocated(const QByteArray& path, std::optional<qint64> allocated, qint64 logical = 1)
    {
        facts->set(path, [=](FileFacts& f) {
            f.allocatedSize = allocated;
            f.logicalSize = logical;
        });
    }
    // Clears the creation date as well, so that no date the test did not give can take part in the
    // age check.
    void setDates(const QByteArray& path, std::optional<QDateTime> modified, std::optional<QDateTime> added)
    {
        facts->set(path, [=](FileFacts& f) {
            f.modifiedAt = modified;
            f.createdAt.reset();
            f.addedAt = added;
        });
    }

    // Adds to `reports`; a test that looks at a second run by index or count has to clear the list
    // first.
    RuleScanOutput run(const ScanRule& rule, std::stop_token stop = {})
    {
        return rule.scan([&](const ScanProgress& report) { reports.append(report); }, stop);
    }

    TempDir tmp;
    FilePath home;
    std::shared_ptr<SafetyPolicy> policy;
    std::shared_ptr<FakeFileFacts> facts = std::make_shared<FakeFileFacts>();
    std::shared_ptr<FaultyWalker> walker = std::make_shared<FaultyWalker>();
    // Moves only when a test sets or advances it, which makes the throttling of reports
    // predictable.
    ManualClock clock;
    ScanEnvironment environment;
    QList<ScanProgress> reports;
};
}

TEST_F(ScanRulesTest, HeavyFilesAreJudgedByAllocatedSizeAtTheThreshold)
{
    // The threshold itself counts as heavy; one byte less does not.
    setAllocated(file("Downloads/at-threshold.bin"), heavy);
    // The logical size is over the threshold, so only the allocated size can be what keeps this
    // file out.
    setAllocated(file("Downloads/one-byte-less.bin"), heavy - 1, heavy + 10);
    // With no allocated size known, the logical size is used instead.
    setAllocated(file("Desktop/unknown-allocation.mov"), std::nullopt, heavy);
    setAllocated(file("Movies/deep/nested/film.mkv"), heavy * 2);
    // A real sparse file: large logical size, almost nothing allocated.
    file("Downloads/sparse.img", heavy * 2);
    // Never offered: hidden, inside a package, a link to a heavy file, a package itself.
    setAllocated(file("Downloads/.hidden.bin"), heavy);
    setAllocated(file("Downloads/Tool.app/Contents/payload"), heavy);
    // The Desktop folder exists by now only because a file was put into it above; without it
    // symlink would fail.
    ASSERT_EQ(::symlink(path("Downloads/at-threshold.bin").constData(), path("Desktop/link.bin").constData()), 0);
    // Gives the link itself a heavy size, so that it is left out for being a link and not for
    // being small.
    setAllocated(path("Desktop/link.bin"), heavy);
    // Refused by the safety policy: a blocked extension.
    setAllocated(file("Downloads/huge.sqlite"), heavy);

    const HeavyFilesRule rule({{folder("Downloads"), folder("Desktop"), folder("Movies")}}, heavy, policy, environment);
    const RuleScanOutput output = run(rule);

    EXPECT_EQ(sortedItemNames(output), (QStringList{"at-threshold.bin", "film.mkv", "unknown-allocation.mov"}));
    EXPECT_TRUE(output.skippedFolders.isEmpty());
    // No reads at all: the walk passes over hidden files and package contents before asking for
    // their facts.
    EXPECT_EQ(facts->reads(path("Downloads/Tool.app/Contents/payload")), 0);
    EXPECT_EQ(facts->reads(path("Downloads/.hidden.bin")), 0);
    for (const CleanItem& item : output.items) {
        // Heavy files are offered but not preselected, unlike old downloads.
        EXPECT_FALSE(item.isSelected());
        EXPECT_EQ(item.category(), CleanCategory::heavyFiles);
        EXPECT_EQ(item.cleanupStrategy(), CleanupStrategy::moveToTrash);
        if (item.name() == "at-threshold.bin") {
            EXPECT_EQ(item.url().native(), path("Downloads/at-threshold.bin"));
            // Units go up in thousands: twice 524.3 MB is 1048.6 MB, shown as 1.05 GB for film.mkv
            // below.
            EXPECT_EQ(item.reason(), QStringLiteral("Large file using 524.3 MB"));
            EXPECT_EQ(item.allocatedSize(), heavy);
        }
        if (item.name() == "film.mkv") {
            EXPECT_EQ(item.reason(), QStringLiteral("Large file using 1.05 GB"));
        }
    }
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.first(), (ScanProgress{"Finding heavy files…", CleanCategory::heavyFiles, 0, 0, {}, {}}));
    EXPECT_EQ(reports.last().statusMessage, QStringLiteral("Found 3 heavy files…"));
    EXPECT_EQ(reports.last().itemsFoundCount, 3);
    // The middle term is the file of unknown allocation, which adds its logical size to the total.
    EXPECT_EQ(reports.last().bytesFoundCount, heavy + heavy + heavy * 2);
}

TEST_F(ScanRulesTest, AgeRulesUseTheLaterDateAgainstCalendarDays)
{
    // Thirty calendar days back is March 1 at 12:00. Thirty times 24 hours would give 11:00 in a
    // zone whose clocks went forward in between, and old.zip at 11:59 would then be missed.
    const QDateTime reference = local(2024, 3, 31, 12, 0);
    // One minute before the cut-off. The modification date is the later of the two, so it decides.
    setDates(file("Downloads/old.zip"), local(2024, 3, 1, 11, 59), local(2024, 2, 1, 0, 0));
    // Exactly at the cut-off is not yet old.
    setDates(file("Downloads/at-cutoff.zip"), local(2024, 3, 1, 12, 0), std::nullopt);
    // Copied in today with an old modification date: the arrival date wins.
    setDates(file("Downloads/copied-in.zip"), local(2023, 1, 1, 0, 0), local(2024, 3, 31, 9, 0));
    // A file with no date at all is not offered, since its age cannot be known.
    setDates(file("Downloads/no-dates.zip"), std::nullopt, std::nullopt);
    // The upper-case extension checks that installers are recognised whatever the letter case.
    setDates(file("Downloads/report.DMG"), local(2024, 3, 28, 12, 0), std::nullopt);
    // With a limit of one day the cut-off is March 30 at 12:00, so this file is two hours past it,
    // while fresh.dmg at 13:00 is an hour too young.
    setDates(file("Downloads/tool.pkg"), local(2024, 3, 30, 10, 0), std::nullopt);
    setDates(file("Downloads/fresh.dmg"), local(2024, 3, 30, 13, 0), std::nullopt);

    const OldDownloadsRule downloads(folder("Downloads"), 30, policy, reference, environment);
    const RuleScanOutput old = run(downloads);
    ASSERT_EQ(sortedItemNames(old), QStringList{"old.zip"});
    const CleanItem& item = old.items.first();
    EXPECT_TRUE(item.isSelected());
    EXPECT_EQ(item.reason(), QStringLiteral("Downloaded 1 month ago"));
    EXPECT_EQ(item.modifiedAt(), local(2024, 3, 1, 11, 59));
    // Installers cost the old-downloads rule no facts at all.
    EXPECT_EQ(facts->reads(path("Downloads/report.DMG")), 0);
    EXPECT_EQ(facts->reads(path("Downloads/tool.pkg")), 0);

    const OldInstallerRule installers(folder("Downloads"), 1, policy, reference, environment);
    const RuleScanOutput found = run(installers);
    ASSERT_EQ(sortedItemNames(found), (QStringList{"report.DMG", "tool.pkg"}));
    for (const CleanItem& installer : found.items) {
        // The label is the extension in capitals, so tool.pkg is called a PKG installer.
        const QString expected = installer.name() == "report.DMG"
                                     ? QStringLiteral("DMG installer downloaded 3 days ago")
                                     : QStringLiteral("PKG installer downloaded yesterday");
        EXPECT_EQ(installer.reason(), expected);
    }
    EXPECT_EQ(facts->reads(path("Downloads/old.zip")), 1); // read once, by the old-downloads rule
    // `reports` holds both runs by now; the last entry belongs to the installer rule.
    EXPECT_EQ(reports.last().statusMessage, QStringLiteral("Found 2 old installers…"));
}

TEST_F(ScanRulesTest, LinuxPackagesAreInstallersAndOnlyInstallers)
{
    const QDateTime reference = local(2024, 3, 31, 12, 0);
    const QDateTime threeDaysAgo = local(2024, 3, 28, 12, 0);
    const QDateTime longAgo = local(2024, 1, 2, 12, 0);
    // Each file old enough for both rules: which rule offers it is down to its extension alone.
    const struct {
        const char* name;
        QDateTime date;
        const char* installerReason;
    } cases[] = {
        {"tool_1.2_amd64.deb", threeDaysAgo, "DEB installer downloaded 3 days ago"},
        {"tool-1.2.x86_64.rpm", threeDaysAgo, "RPM installer downloaded 3 days ago"},
        {"OLD.DEB", longAgo, "DEB installer downloaded 2 months ago"},
        // A download that never finished is not a package.
        {"tool-1.2.x86_64.rpm.part", longAgo, nullptr},
        {"notes.deb.txt", longAgo, nullptr},
    };
    // The date is set as the modification date only, so it alone decides the age.
    for (const auto& c : cases)
        setDates(tmp.makeFile("home/Downloads/" + QByteArray(c.name), 1), c.date, std::nullopt);

    const OldInstallerRule installers(folder("Downloads"), 1, policy, reference, environment);
    const RuleScanOutput offeredInstallers = run(installers);
    const OldDownloadsRule downloads(folder("Downloads"), 1, policy, reference, environment);
    const RuleScanOutput offeredDownloads = run(downloads);

    for (const auto& c : cases) {
        // Returns a pointer into the given output, valid here because both outputs live to the end
        // of the test. A null pointer means the rule did not offer the file.
        const auto find = [&](const RuleScanOutput& output) -> const CleanItem* {
            for (const CleanItem& item : output.items) {
                if (item.name() == QLatin1String(c.name))
                    return &item;
            }
            return nullptr;
        };
        const CleanItem* asInstaller = find(offeredInstallers);
        const CleanItem* asDownload = find(offeredDownloads);
        // A case without an installer reason must turn up as an old download instead. In both
        // branches one rule offers the file and the other does not.
        if (c.installerReason) {
            ASSERT_NE(asInstaller, nullptr) << c.name;
            EXPECT_EQ(asInstaller->reason(), QString::fromUtf8(c.installerReason));
            EXPECT_EQ(asInstaller->category(), CleanCategory::oldInstallers);
            EXPECT_EQ(asDownload, nullptr) << c.name << " is left to the old-installers rule";
        } else {
            EXPECT_EQ(asInstaller, nullptr) << c.name;
            EXPECT_NE(asDownload, nullptr) << c.name << " is an old download";
        }
    }
    // 3 + 2 covers the five files, so none is offered twice or lost.
    EXPECT_EQ(offeredInstallers.items.size(), 3);
    EXPECT_EQ(offeredDownloads.items.size(), 2);
}

TEST_F(ScanRulesTest, WithoutAReferenceDateTheClockGivesTheTime)
{
    clock.setNow(local(2024, 6, 10, 12, 0).toUTC());
    // Eight days before the clock's time to the minute. A limit of 7 puts the cut-off at June 3,
    // 12:00, and the file is older; a limit of 8 puts it at June 2, 12:00, the file's own date,
    // which is not old enough.
    setDates(file("Downloads/a.zip"), local(2024, 6, 2, 12, 0), std::nullopt);
    EXPECT_EQ(run(OldDownloadsRule(folder("Downloads"), 7, policy, std::nullopt, environment)).items.size(), 1);
    EXPECT_EQ(run(OldDownloadsRule(folder("Downloads"), 8, policy, std::nullopt, environment)).items.size(), 0);
}

TEST_F(ScanRulesTest, MissingFolderGivesOnlyTheStartReport)
{
    // The folder is never created. It is not listed as skipped, and no closing report of found
    // items follows.
    const OldDownloadsRule rule(folder("Nowhere"), 30, policy, std::nullopt, environment);
    const RuleScanOutput output = run(rule);
    EXPECT_TRUE(output.items.isEmpty());
    EXPECT_TRUE(output.skippedFolders.isEmpty());
    EXPECT_EQ(reports, (QList<ScanProgress>{{"Checking Downloads…", CleanCategory::oldDownloads, 0, 0, {}, {}}}));
}

TEST_F(ScanRulesTest, UnreadableSubfolderIsRecordedAndTheWalkGoesOn)
{
    file("Desktop/locked/inside.bin");
    file("Desktop/broken/inside.bin");
    // The heavy file sits in a third folder, so finding it shows that neither error ended the
    // walk.
    setAllocated(file("Desktop/zzz/after.bin"), heavy);
    // Two different errors, because the reason text depends on the errno value: EACCES gives "no
    // permission" and EIO "couldn't read".
    walker->failures[path("Desktop/locked")] = EACCES;
    walker->failures[path("Desktop/broken")] = EIO;

    const RuleScanOutput output = run(HeavyFilesRule({{folder("Desktop")}}, heavy, policy, environment));
    EXPECT_EQ(sortedItemNames(output), QStringList{"after.bin"});
    // Copied so it can be sorted, which keeps the test free of the order in which the walk meets
    // the folders.
    QList<SkippedFolder> skipped = output.skippedFolders;
    std::sort(skipped.begin(), skipped.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    EXPECT_EQ(skipped, (QList<SkippedFolder>{{folder("Desktop/broken"), "couldn't read"},
                                             {folder("Desktop/locked"), "no permission"}}));
}

TEST_F(ScanRulesTest, ProgressIsThrottledByTheMonotonicClock)
{
    // All tiny, so nothing is found and no report of found items mixes with the ones counted here.
    for (int i = 0; i < 10; ++i)
        file(("Downloads/f" + std::to_string(i) + ".txt").c_str());
    // Each entry examined takes 30 ms: a throttled report every third entry.
    facts->onRead = [&](const FilePath&) { clock.advanceMilliseconds(30); };
    run(HeavyFilesRule({{folder("Downloads")}}, heavy, policy, environment));

    int checking = 0;
    for (const ScanProgress& report : reports) {
        if (report.statusMessage == QStringLiteral("Checking Heavy Files…")) {
            ++checking;
            ASSERT_TRUE(report.currentPath);
            EXPECT_TRUE(report.currentPath->isInside(folder("Downloads")));
        }
    }
    // Reports before entries 1, 4, 7 and 10 (0, 90, 180, 270 ms).
    EXPECT_EQ(checking, 4);
    // The start report is at index 0; the first entry is reported at once, without waiting for the
    // interval.
    EXPECT_EQ(reports[1].statusMessage, QStringLiteral("Checking Heavy Files…"));
}

// Items found are told with the throttled reports, not one report each, and
// the last report carries the final counts.
TEST_F(ScanRulesTest, FoundItemsAreToldWithTheThrottledReports)
{
    for (int i = 0; i < 10; ++i)
        setAllocated(file(("Downloads/f" + std::to_string(i) + ".bin").c_str()), heavy);
    const HeavyFilesRule rule({{folder("Downloads")}}, heavy, policy, environment);

    // The clock stands still: the first entry's report, then the counts once.
    run(rule);
    ASSERT_EQ(reports.size(), 3);
    EXPECT_EQ(reports[1].statusMessage, QStringLiteral("Checking Heavy Files…"));
    // All ten finds are told in one closing report, because no time passed and no throttled report
    // came due.
    EXPECT_EQ(reports[2], (ScanProgress{"Found 10 heavy files…", CleanCategory::heavyFiles, 10, heavy * 10, {}, {}}));

    // Each entry takes 30 ms: a report is due before entries 1, 4, 7 and 10,
    // each telling what was found before it, and the end tells the rest.
    reports.clear();
    facts->onRead = [&](const FilePath&) { clock.advanceMilliseconds(30); };
    // The clock has not moved since the first run, yet the first entry is reported again: the
    // throttle starts anew with each run.
    run(rule);
    QList<qsizetype> counts;
    // Starts at 1 to leave out the start report, which would add another 0 to the counts.
    for (qsizetype i = 1; i < reports.size(); ++i) {
        counts.append(reports[i].itemsFoundCount);
        if (reports[i].itemsFoundCount > 0) {
            EXPECT_EQ(reports[i].statusMessage,
                      QStringLiteral("Found %1 heavy files…").arg(reports[i].itemsFoundCount));
            EXPECT_EQ(reports[i].bytesFoundCount, heavy * reports[i].itemsFoundCount);
        }
    }
    // The report before entry 4 tells the finds of entries 1 to 3, and so on. Only the closing
    // report can include the tenth file.
    EXPECT_EQ(counts, (QList<qsizetype>{0, 3, 6, 9, 10}));
}

TEST_F(ScanRulesTest, CancellationMidWalkEndsTheRule)
{
    for (int i = 0; i < 20; ++i)
        file(("Downloads/f" + std::to_string(i) + ".bin").c_str());
    std::stop_source stop;
    // The stop is requested during the fifth read. The total must stay at 5, so the rule has to
    // notice it before reading the sixth of the 20 files.
    facts->onRead = [&](const FilePath&) {
        if (facts->totalReads() == 5)
            stop.request_stop();
    };
    const HeavyFilesRule rule({{folder("Downloads")}}, heavy, policy, environment);
    EXPECT_THROW(run(rule, stop.get_token()), ScanCancelled);
    EXPECT_EQ(facts->totalReads(), 5);

    reports.clear();
    // The token is already stopped, so the rule must throw even before its start report.
    EXPECT_THROW(run(rule, stop.get_token()), ScanCancelled);
    EXPECT_TRUE(reports.isEmpty());
}

// The three file rules of a scan walk Downloads; with the scan's shared walks
// it is listed once and each file's facts read once, and every rule still
// gives exactly what it gives alone: items in the same order, the same
// reports, the same unreadable folders.
class SharedWalksTest : public ScanRulesTest {
protected:
    SharedWalksTest()
    {
        // Replaces the walker set by the base fixture. From here on failures have to be set on
        // countingWalker; the base member `walker` no longer reaches the rules.
        environment.walker = countingWalker;
        // Far older than the 30-day limit that both age rules get below.
        const QDateTime longAgo = local(2020, 1, 1, 0, 0);
        setDates(file("Downloads/old.zip"), longAgo, std::nullopt);
        setDates(file("Downloads/setup.deb"), longAgo, std::nullopt);
        setDates(file("Downloads/sub/notes.txt"), longAgo, std::nullopt);
        // Heavy and old: found by two rules.
        facts->set(file("Downloads/sub/film.mkv"), [=](FileFacts& f) {
            f.allocatedSize = heavy * 2;
            f.modifiedAt = longAgo;
            f.createdAt.reset();
            f.addedAt.reset();
        });
        // The next three files are old enough to be offered, so they are missing from the results
        // only because they are hidden, in a package or in the unreadable folder.
        setDates(file("Downloads/.hidden.zip"), longAgo, std::nullopt);
        setDates(file("Downloads/Tool.app/Contents/payload"), longAgo, std::nullopt);
        setDates(file("Downloads/locked/inside.zip"), longAgo, std::nullopt);
        setAllocated(file("Desktop/clip.mov"), heavy);
        countingWalker->failures[path("Downloads/locked")] = EACCES;
    }

    // The scan's three rules, in the scan's order, over `walks`.
    std::vector<std::shared_ptr<const ScanRule>> rules(const std::shared_ptr<SharedFolderWalks>& walks)
    {
        // A copy, so the fixture's own environment stays without shared walks.
        ScanEnvironment shared = environment;
        shared.sharedWalks = walks;
        const QDateTime reference = local(2024, 3, 31, 12, 0);
        return {std::make_shared<const OldDownloadsRule>(folder("Downloads"), 30, policy, reference, shared),
                std::make_shared<const OldInstallerRule>(folder("Downloads"), 30, policy, reference, shared),
                std::make_shared<const HeavyFilesRule>(QList<FilePath>{folder("Downloads"), folder("Desktop")}, heavy,
                                                       policy, shared)};
    }

    struct Run {
        QStringList output;
        QList<ScanProgress> reports;
    };
    // Clears `reports` first, so the result holds this run only. If the scan throws, the reports
    // made up to then stay in the fixture's list.
    Run runOne(const ScanRule& rule, std::stop_token stop = {})
    {
        reports.clear();
        Run result;
        result.output = described(run(rule, stop));
        result.reports = reports;
        return result;
    }

    std::shared_ptr<CountingWalker> countingWalker = std::make_shared<CountingWalker>();
};

TEST_F(SharedWalksTest, RulesSharingAWalkGiveWhatEachGivesAlone)
{
    QList<Run> alone;
    // The reference for all comparisons below, taken before any walk is shared.
    for (const auto& rule : rules(nullptr))
        alone.append(runOne(*rule));
    ASSERT_EQ(countingWalker->opens(folder("Downloads")), 3);
    // Read by the old-downloads and heavy-files rules. The installer rule leaves out a .zip by its
    // name, without reading facts.
    ASSERT_EQ(facts->reads(path("Downloads/old.zip")), 2);

    const char* const files[] = {"Downloads/old.zip", "Downloads/setup.deb", "Downloads/sub/notes.txt",
                                 "Downloads/sub/film.mkv", "Desktop/clip.mov"};
    // The runs above have already raised the counters, so only the differences from here on say
    // anything about the shared walks.
    std::map<QByteArray, int> readsBefore;
    for (const char* name : files)
        readsBefore[name] = facts->reads(path(name));
    const int downloadsOpens = countingWalker->opens(folder("Downloads"));
    const int subOpens = countingWalker->opens(folder("Downloads/sub"));
    const int desktopOpens = countingWalker->opens(folder("Desktop"));

    const auto walks = std::make_shared<SharedFolderWalks>();
    const auto scanRules = rules(walks);
    // All three rules walk Downloads, and none has run yet.
    EXPECT_EQ(walks->expectedWalks(folder("Downloads"), FileRuleWalk::walkOptions()), 3);
    // The rules run one after another: the first walk records Downloads and the later ones replay
    // it. Reports are compared as well, so a replay must also report its progress like a walk of
    // the disk.
    for (std::size_t i = 0; i < scanRules.size(); ++i) {
        const Run shared = runOne(*scanRules[i]);
        EXPECT_EQ(shared.output, alone[qsizetype(i)].output) << "rule " << i;
        EXPECT_EQ(shared.reports, alone[qsizetype(i)].reports) << "rule " << i;
    }
    // The fixture is not trivial: every rule found something, and the locked
    // folder is told by each rule that walks it.
    EXPECT_EQ(alone[0].output.filter("| Old Downloads |").size(), 3);
    EXPECT_EQ(alone[1].output.filter("| Old Installers |").size(), 1);
    EXPECT_EQ(alone[2].output.filter("| Heavy Files |").size(), 2);
    for (const Run& each : alone)
        EXPECT_EQ(each.output.filter("skipped").size(), 1);

    EXPECT_EQ(countingWalker->opens(folder("Downloads")) - downloadsOpens, 1);
    EXPECT_EQ(countingWalker->opens(folder("Downloads/sub")) - subOpens, 1);
    // Only the heavy-files rule walks Desktop, so sharing saves nothing there and must not add an
    // open either.
    EXPECT_EQ(countingWalker->opens(folder("Desktop")) - desktopOpens, 1);
    // Includes setup.deb, whose facts the old-downloads rule has no use for: one read has to serve
    // whichever rules need it.
    for (const char* name : files)
        EXPECT_EQ(facts->reads(path(name)) - readsBefore[name], 1) << name;
    EXPECT_EQ(facts->reads(path("Downloads/.hidden.zip")), 0);
    EXPECT_EQ(facts->reads(path("Downloads/Tool.app/Contents/payload")), 0);
    // The last walk of Downloads took its record with it.
    EXPECT_FALSE(walks->holdsRecord(folder("Downloads"), FileRuleWalk::walkOptions()));
    // The count has gone from 3 to 0, one for each finished walk; with nobody left to replay it,
    // the record can go.
    EXPECT_EQ(walks->expectedWalks(folder("Downloads"), FileRuleWalk::walkOptions()), 0);
}

// A walk cancelled while it records leaves no record: the next rule reads
// the disk again and finds everything. A rule cancelled while it replays
// ends at its next entry.
TEST_F(SharedWalksTest, CancellationDuringASharedWalk)
{
    // Taken before the hook below is set, so these runs finish undisturbed.
    QList<Run> alone;
    for (const auto& rule : rules(nullptr))
        alone.append(runOne(*rule));

    const auto walks = std::make_shared<SharedFolderWalks>();
    const auto scanRules = rules(walks);
    std::stop_source first;
    int reads = 0;
    // Stops at the second read, when the walk has seen part of Downloads. A record kept from it
    // would be incomplete and hide files from the later rules.
    facts->onRead = [&](const FilePath&) {
        if (++reads == 2)
            first.request_stop();
    };
    EXPECT_THROW(runOne(*scanRules[0], first.get_token()), ScanCancelled);
    EXPECT_FALSE(walks->holdsRecord(folder("Downloads"), FileRuleWalk::walkOptions()));
    // Removed so the later walks no longer call a hook that refers to this test's local variables.
    facts->onRead = nullptr;

    // The second rule records the walk anew and gives what it gives alone.
    const Run second = runOne(*scanRules[1]);
    EXPECT_EQ(second.output, alone[1].output);
    // Still held after the second rule, because the third has yet to walk Downloads.
    EXPECT_TRUE(walks->holdsRecord(folder("Downloads"), FileRuleWalk::walkOptions()));

    // The third replays it and is stopped at its first report of an entry.
    std::stop_source third;
    const int readsBefore = facts->totalReads();
    // The start report has no current path, so the stop waits for the first entry. The callback
    // appends to `reports` itself, as this test bypasses runOne().
    const ScanProgressCallback stopAtFirstEntry = [&](const ScanProgress& report) {
        reports.append(report);
        if (report.currentPath)
            third.request_stop();
    };
    EXPECT_THROW(scanRules[2]->scan(stopAtFirstEntry, third.get_token()), ScanCancelled);
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_TRUE(reports.last().currentPath.has_value());
    // An entry is reported before it is judged, so nothing has been found at the moment of the
    // stop.
    EXPECT_EQ(reports.last().itemsFoundCount, 0);
    // No facts were read, which shows that the entry came from the record and not from the disk.
    EXPECT_EQ(facts->totalReads(), readsBefore);
}

// A scan service run twice shares the walks within each scan, and each scan
// ends with no record held, cancelled or not.
TEST_F(SharedWalksTest, EachScanSharesItsOwnWalks)
{
    const auto walks = std::make_shared<SharedFolderWalks>();
    const auto built = rules(walks);
    // The service gets the same walks object as the rules. The waiting function does nothing, so
    // the test never has to sleep.
    const ScanService service(
        QList<std::shared_ptr<const ScanRule>>(built.begin(), built.end()), walks,
        [](std::chrono::milliseconds, std::stop_token) {}, clock);
    QStringList firstNames;
    // The second pass is the real check: once the rules have run, no walks are expected any more,
    // yet the next scan must again share a single walk of Downloads.
    for (int scan = 0; scan < 2; ++scan) {
        const int opensBefore = countingWalker->opens(folder("Downloads"));
        const int readsBefore = facts->reads(path("Downloads/old.zip"));
        // The empty stop token never asks for a stop.
        const ScanResult result = service.scan([](const ScanProgress&) {}, {});
        QStringList names;
        for (const CleanItem& item : result.items)
            names.append(item.category().rawValue() + QLatin1Char(' ') + item.name());
        // The rules find 3 + 1 + 2 = 6 items between them, but film.mkv is found by two and
        // appears once in the result.
        EXPECT_EQ(names.size(), 5); // old.zip, notes.txt, film.mkv, setup.deb, clip.mov
        // Each of the three rules meets the locked folder, but the scan's result lists it once.
        EXPECT_EQ(result.skippedFolders.size(), 1);
        if (scan == 0)
            firstNames = names;
        // Compares the order too, and the category in front of each name shows which rule film.mkv
        // was credited to.
        EXPECT_EQ(names, firstNames);
        EXPECT_EQ(countingWalker->opens(folder("Downloads")) - opensBefore, 1) << "scan " << scan;
        EXPECT_EQ(facts->reads(path("Downloads/old.zip")) - readsBefore, 1) << "scan " << scan;
        EXPECT_FALSE(walks->holdsRecord(folder("Downloads"), FileRuleWalk::walkOptions()));
    }

    std::stop_source stop;
    // Stops at the first report of the installer rule. The old-downloads rule comes before it in
    // the list and has walked Downloads by then, so a record made for the remaining rules must be
    // dropped when the scan throws.
    EXPECT_THROW(service.scan(
                     [&](const ScanProgress& report) {
                         if (report.currentCategory == CleanCategory::oldInstallers)
                             stop.request_stop();
                     },
                     stop.get_token()),
                 ScanCancelled);
    EXPECT_FALSE(walks->holdsRecord(folder("Downloads"), FileRuleWalk::walkOptions()));
}
