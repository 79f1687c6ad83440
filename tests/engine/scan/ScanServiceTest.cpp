#include "engine/scan/ScanCancelled.h"
#include "engine/safety/SafetyPolicy.h"
#include "engine/scan/HeavyFilesRule.h"
#include "engine/scan/OldDownloadsRule.h"
#include "engine/scan/OldInstallerRule.h"
#include "engine/scan/ScanService.h"
#include "platform/ManualClock.h"

#include "TempDir.h"

#include <QFile>
#include <QUuid>
#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>

namespace {
// A rule that sends the given reports and returns the given output, or fails.
class FakeRule : public ScanRule {
public:
    FakeRule(CleanCategory category, RuleScanOutput output = {}, QList<ScanProgress> reports = {})
        : category_(category), ruleOutput(std::move(output)), scriptedReports(std::move(reports))
    {
    }

    bool fails = false;
    mutable int runs = 0;

    CleanCategory category() const override { return category_; }
    RuleScanOutput scan(const ScanProgressCallback& progress, std::stop_token stop) const override
    {
        ++runs;
        ScanCancelled::check(stop);
        for (const ScanProgress& report : scriptedReports)
            progress(report);
        if (fails)
            throw std::runtime_error("disk on fire");
        return ruleOutput;
    }

private:
    CleanCategory category_;
    RuleScanOutput ruleOutput;
    QList<ScanProgress> scriptedReports;
};

CleanItem item(const FilePath& path, CleanCategory category, qint64 logical, std::optional<qint64> allocated = {})
{
    return CleanItem(QUuid::createUuid(), path, std::nullopt, logical, allocated, std::nullopt, category,
                     QStringLiteral("reason"), CleanupStrategy::moveToTrash, true);
}

class ScanServiceTest : public ::testing::Test {
protected:
    // Records each pause and moves the clock by its length; may request a stop.
    ScanService::Pause pause()
    {
        return [this](std::chrono::milliseconds duration, std::stop_token) {
            pauses.append(int(duration.count()));
            clock.advanceMilliseconds(duration.count());
            if (stopAtPause && pauses.size() == *stopAtPause)
                stop.request_stop();
        };
    }

    ScanResult run(QList<std::shared_ptr<const ScanRule>> rules)
    {
        const ScanService service(std::move(rules), pause(), clock);
        return service.scan([&](const ScanProgress& report) { reports.append(report); }, stop.get_token());
    }

    QList<std::optional<double>> fractions() const
    {
        QList<std::optional<double>> list;
        for (const ScanProgress& report : reports)
            list.append(report.fractionCompleted);
        return list;
    }

    ManualClock clock;
    std::stop_source stop;
    std::optional<int> stopAtPause;
    QList<int> pauses;
    QList<ScanProgress> reports;
};
}

TEST_F(ScanServiceTest, AlreadyCancelledEndsAtOnceWithoutReports)
{
    stop.request_stop();
    EXPECT_THROW(run({std::make_shared<FakeRule>(CleanCategory::heavyFiles)}), ScanCancelled);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_TRUE(pauses.isEmpty());
}

TEST_F(ScanServiceTest, NoRulesGivesTheWarmUpAndAnEmptyResult)
{
    const ScanResult result = run({});
    EXPECT_EQ(reports, (QList<ScanProgress>{{"Getting your computer on the scale…", {}, 0, 0, {}, {}}}));
    EXPECT_EQ(pauses, QList<int>{180});
    EXPECT_TRUE(result.items.isEmpty());
    EXPECT_TRUE(result.skippedFolders.isEmpty());
    EXPECT_EQ(result.duration, 0.0);
}

TEST_F(ScanServiceTest, ReportSequenceAndForwarding)
{
    const FilePath a("/h/a"), b("/h/b");
    const auto first = std::make_shared<FakeRule>(
        CleanCategory::oldInstallers, RuleScanOutput{{item(a, CleanCategory::oldInstallers, 100)}, {}},
        QList<ScanProgress>{{"Found 1 old installer…", CleanCategory::oldInstallers, 1, 100, 0.9, {}}});
    const auto second = std::make_shared<FakeRule>(CleanCategory::heavyFiles,
                                                   RuleScanOutput{{item(b, CleanCategory::heavyFiles, 50)}, {}},
                                                   QList<ScanProgress>{{"Checking Heavy Files…", {}, 0, 0, {}, b}});
    const ScanResult result = run({first, second});

    const QList<ScanProgress> expected = {
        {"Getting your computer on the scale…", {}, 0, 0, {}, {}},
        {"Looking for old installers…", CleanCategory::oldInstallers, 0, 0, 0.0, {}},
        {"Found 1 old installer…", CleanCategory::oldInstallers, 1, 100, 0.0, {}},
        {"Checked Old Installers…", CleanCategory::oldInstallers, 1, 100, 0.5, {}},
        {"Finding heavy files…", CleanCategory::heavyFiles, 1, 100, 0.5, {}},
        {"Checking Heavy Files…", CleanCategory::heavyFiles, 1, 100, 0.5, b},
        {"Checked Heavy Files…", CleanCategory::heavyFiles, 2, 150, 1.0, {}},
    };
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(pauses, (QList<int>{180, 160, 160}));
    EXPECT_EQ(result.items.size(), 2);
    // From the end of the warm-up pause: the two pauses after the rules.
    EXPECT_DOUBLE_EQ(*result.duration, 0.32);
}

TEST_F(ScanServiceTest, FirstItemPerFileWinsAcrossAndWithinRules)
{
    TempDir tmp;
    const FilePath file = FilePath(tmp.makeFile("big.dmg", 1)).canonical();
    const FilePath link = FilePath(tmp.file("link.dmg"));
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
    const FilePath other = FilePath(tmp.makeFile("other.zip", 1)).canonical();

    const CleanItem installer = item(file, CleanCategory::oldInstallers, 10);
    const CleanItem sameFileAgain = item(FilePath(file.native() + "/../big.dmg"), CleanCategory::oldInstallers, 10);
    const CleanItem throughLink = item(link, CleanCategory::heavyFiles, 10);
    const CleanItem otherItem = item(other, CleanCategory::heavyFiles, 20);
    const auto first =
        std::make_shared<FakeRule>(CleanCategory::oldInstallers, RuleScanOutput{{installer, sameFileAgain}, {}});
    const auto second = std::make_shared<FakeRule>(
        CleanCategory::heavyFiles, RuleScanOutput{{throughLink, otherItem}, {}},
        QList<ScanProgress>{{"Found 2 heavy files…", CleanCategory::heavyFiles, 2, 30, {}, {}}});
    const ScanResult result = run({first, second});

    EXPECT_EQ(result.items, (QList<CleanItem>{installer, otherItem}));
    // The rule's own last report counted the duplicate; the end report does not.
    EXPECT_EQ(reports[reports.size() - 2].itemsFoundCount, 3);
    EXPECT_EQ(reports.last().itemsFoundCount, 2);
    EXPECT_EQ(reports.last().bytesFoundCount, 30);
}

// Rules that resolve their items' paths as they walk hand them over: the
// service tells files apart by those, and resolves the rest itself.
TEST_F(ScanServiceTest, ItemsAreToldApartByThePathsTheirRuleResolved)
{
    TempDir tmp;
    const FilePath file = FilePath(tmp.makeFile("big.dmg", 1)).canonical();
    const FilePath link = FilePath(tmp.file("link.dmg"));
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);

    const CleanItem walked = item(FilePath(tmp.file("walked/big.dmg")), CleanCategory::oldInstallers, 10);
    const CleanItem throughLink = item(link, CleanCategory::heavyFiles, 10);
    const CleanItem elsewhere = item(FilePath(tmp.file("walked/other.zip")), CleanCategory::heavyFiles, 20);
    const auto first = std::make_shared<FakeRule>(CleanCategory::oldInstallers, RuleScanOutput{{walked}, {}, {file}});
    const auto second =
        std::make_shared<FakeRule>(CleanCategory::heavyFiles, RuleScanOutput{{throughLink, elsewhere}, {}, {}});
    const ScanResult result = run({first, second});
    EXPECT_EQ(result.items, (QList<CleanItem>{walked, elsewhere}));
}

// The rules that share Downloads offer a file once, whichever finds it first.
TEST_F(ScanServiceTest, RulesSharingAFolderOfferEachFileOnce)
{
    TempDir tmp;
    const FilePath home = FilePath(tmp.makeDir("home")).canonical();
    const QByteArray installer = tmp.makeFile("home/Downloads/setup.dmg", 1);
    const QByteArray download = tmp.makeFile("home/Downloads/film.mkv", 1);
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-400);
    for (const QByteArray& path : {installer, download}) {
        QFile touched(QString::fromLocal8Bit(path));
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        ASSERT_TRUE(touched.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const auto policy = std::make_shared<const SafetyPolicy>(home);
    const FilePath downloads = home.appending("Downloads");
    // Through a link to the home folder: the same files by other paths.
    ASSERT_EQ(::symlink(home.c_str(), tmp.file("home-link").constData()), 0);
    const FilePath linkedDownloads = FilePath(tmp.file("home-link/Downloads"));
    const QDateTime later = QDateTime::currentDateTimeUtc().addDays(400);
    const ScanResult result = run({std::make_shared<const OldInstallerRule>(downloads, 7, policy, later),
                                   std::make_shared<const OldDownloadsRule>(linkedDownloads, 7, policy, later),
                                   std::make_shared<const HeavyFilesRule>(QList<FilePath>{downloads}, 0, policy)});
    QStringList offered;
    for (const CleanItem& found : result.items)
        offered.append(found.category().rawValue() + u' ' + QString::fromLocal8Bit(found.url().lastComponent()));
    EXPECT_EQ(offered,
              (QStringList{QStringLiteral("Old Installers setup.dmg"), QStringLiteral("Old Downloads film.mkv")}));
}

TEST_F(ScanServiceTest, AFailedRuleBecomesASkippedFolder)
{
    const auto first = std::make_shared<FakeRule>(
        CleanCategory::oldInstallers, RuleScanOutput{{item(FilePath("/h/a"), CleanCategory::oldInstallers, 1)}, {}});
    const auto second = std::make_shared<FakeRule>(
        CleanCategory::oldDownloads, RuleScanOutput{{item(FilePath("/h/b"), CleanCategory::oldDownloads, 1)}, {}});
    const auto third = std::make_shared<FakeRule>(CleanCategory::safeCache);
    third->fails = true;
    const ScanResult result = run({first, second, third});

    EXPECT_EQ(result.items.size(), 2);
    EXPECT_EQ(result.skippedFolders,
              (QList<SkippedFolder>{{FilePath("Safe Cache"), QStringLiteral("Safe Cache scan failed")}}));
    EXPECT_EQ(reports.last(), (ScanProgress{"Checking safe caches…", CleanCategory::safeCache, 2, 2, 2.0 / 3.0, {}}));
    EXPECT_EQ(pauses, (QList<int>{180, 160, 160}));
}

TEST_F(ScanServiceTest, CancellingDuringAPauseStopsBeforeTheNextRule)
{
    const auto first = std::make_shared<FakeRule>(CleanCategory::oldInstallers);
    const auto second = std::make_shared<FakeRule>(CleanCategory::oldDownloads);
    stopAtPause = 2; // the pause after the first rule
    EXPECT_THROW(run({first, second, std::make_shared<FakeRule>(CleanCategory::heavyFiles)}), ScanCancelled);
    EXPECT_EQ(first->runs, 1);
    EXPECT_EQ(second->runs, 0);
    EXPECT_EQ(reports.last().statusMessage, QStringLiteral("Checked Old Installers…"));
}

TEST_F(ScanServiceTest, SortIsByCategoryThenRecoverableSizeAndStable)
{
    const CleanItem cacheItem = item(FilePath("/h/cache"), CleanCategory::safeCache, 5000);
    const CleanItem smallLogicalBigAllocated = item(FilePath("/h/a"), CleanCategory::heavyFiles, 10, 900);
    const CleanItem bigLogicalSmallAllocated = item(FilePath("/h/b"), CleanCategory::heavyFiles, 800, 20);
    const CleanItem equalOne = item(FilePath("/h/c"), CleanCategory::heavyFiles, 100);
    const CleanItem equalTwo = item(FilePath("/h/d"), CleanCategory::heavyFiles, 100);
    const CleanItem installer = item(FilePath("/h/e"), CleanCategory::oldInstallers, 1);
    const auto rule = std::make_shared<FakeRule>(
        CleanCategory::heavyFiles,
        RuleScanOutput{{cacheItem, equalOne, bigLogicalSmallAllocated, equalTwo, smallLogicalBigAllocated, installer},
                       {}});
    const ScanResult result = run({rule});
    EXPECT_EQ(result.items, (QList<CleanItem>{installer, smallLogicalBigAllocated, equalOne, equalTwo,
                                              bigLogicalSmallAllocated, cacheItem}));
}

TEST_F(ScanServiceTest, SkippedFoldersKeepOneRecordPerIdentity)
{
    const SkippedFolder locked{FilePath("/h/Downloads/locked"), QStringLiteral("no permission")};
    const SkippedFolder broken{FilePath("/h/Downloads/broken"), QStringLiteral("couldn't read")};
    const SkippedFolder lockedOtherReason{FilePath("/h/Downloads/locked"), QStringLiteral("couldn't read")};
    const auto first = std::make_shared<FakeRule>(CleanCategory::oldInstallers, RuleScanOutput{{}, {locked, locked}});
    const auto second = std::make_shared<FakeRule>(CleanCategory::oldDownloads,
                                                   RuleScanOutput{{}, {broken, locked, lockedOtherReason}});
    EXPECT_EQ(run({first, second}).skippedFolders, (QList<SkippedFolder>{locked, broken, lockedOtherReason}));
}
