#include "engine/safety/SafetyPolicy.h"
#include "engine/scan/SafeCacheRule.h"
#include "engine/scan/ScanCancelled.h"

#include "FakeFileFacts.h"
#include "FaultyWalker.h"
#include "TempDir.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
class SafeCacheRuleTest : public ::testing::Test {
protected:
    SafeCacheRuleTest()
    {
        tmp.makeDir("home/Library/Caches");
        home = FilePath(tmp.file("home")).canonical();
        caches = home.appending("Library/Caches");
        environment.walker = walker;
        environment.facts = facts;
    }

    QByteArray cacheFile(const char* relative, qint64 allocated)
    {
        const QByteArray path = tmp.makeFile("home/Library/Caches/" + QByteArray(relative), 1);
        facts->set(path, [=](FileFacts& f) { f.allocatedSize = allocated; f.logicalSize = allocated; });
        return path;
    }

    RuleScanOutput run(std::stop_token stop = {})
    {
        const SafeCacheRule rule(caches, std::make_shared<SafetyPolicy>(home), environment);
        return rule.scan([&](const ScanProgress& report) { reports.append(report); }, stop);
    }

    TempDir tmp;
    FilePath home;
    FilePath caches;
    std::shared_ptr<FakeFileFacts> facts = std::make_shared<FakeFileFacts>();
    std::shared_ptr<FaultyWalker> walker = std::make_shared<FaultyWalker>();
    ScanEnvironment environment;
    QList<ScanProgress> reports;
};
}

TEST_F(SafeCacheRuleTest, OffersAllowListedFoldersWithBytes)
{
    cacheFile("GeoServices/tiles/a", 4096);
    cacheFile("GeoServices/.hidden", 1'000'000);               // hidden files do not count
    cacheFile("GeoServices/Map.bundle/Contents/data", 50'000);  // nor package contents
    cacheFile("Quick Look/empty", 0);                           // nothing in it: not offered
    cacheFile("quick look/thumb", 4096);                        // other letter case: not considered
    cacheFile("com.example.app/data", 4096);                    // not on the list
    cacheFile("elsewhere/com.apple.helpd/data", 4096);
    ASSERT_EQ(::symlink(tmp.file("home/Library/Caches/elsewhere/com.apple.helpd").constData(),
                        caches.appending("com.apple.helpd").c_str()),
              0);                                               // a link with a listed name: not offered

    const RuleScanOutput output = run();
    ASSERT_EQ(output.items.size(), 1);
    const CleanItem& item = output.items.first();
    EXPECT_EQ(item.url(), caches.appending("GeoServices"));
    EXPECT_EQ(item.name(), QStringLiteral("GeoServices Cache"));
    EXPECT_EQ(item.logicalSize(), 4096);
    EXPECT_EQ(item.allocatedSize(), 4096);
    EXPECT_EQ(item.reason(), QStringLiteral("Disposable system cache using 4 KB"));
    EXPECT_TRUE(item.isSelected());
    EXPECT_TRUE(output.skippedFolders.isEmpty());

    // The start report, then one report per visible top-level entry (six), with its path.
    ASSERT_EQ(reports.size(), 7);
    EXPECT_EQ(reports.first(), (ScanProgress{"Checking safe caches…", CleanCategory::safeCache, 0, 0, {}, {}}));
    for (qsizetype i = 1; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].statusMessage, QStringLiteral("Checking Safe Cache…"));
        ASSERT_TRUE(reports[i].currentPath);
        EXPECT_EQ(reports[i].currentPath->parent(), caches);
    }
}

TEST_F(SafeCacheRuleTest, UnreadableFolderInsideACacheIsRecordedAndCountsAsEmpty)
{
    cacheFile("Quick Look/thumbs/a", 8192);
    cacheFile("Quick Look/locked/b", 8192);
    walker->failures[caches.appending("Quick Look/locked").native()] = EACCES;
    const RuleScanOutput output = run();
    ASSERT_EQ(output.items.size(), 1);
    EXPECT_EQ(output.items.first().logicalSize(), 8192);
    EXPECT_EQ(output.skippedFolders,
              (QList<SkippedFolder>{{caches.appending("Quick Look/locked"), QStringLiteral("no permission")}}));
}

TEST_F(SafeCacheRuleTest, MissingOrUnlistableRootGivesNothing)
{
    cacheFile("GeoServices/a", 4096);
    walker->failures[caches.native()] = EACCES;
    RuleScanOutput output = run();
    EXPECT_TRUE(output.items.isEmpty());
    EXPECT_TRUE(output.skippedFolders.isEmpty());   // the failed listing is not recorded
    EXPECT_EQ(reports.size(), 1);

    reports.clear();
    caches = home.appending("Library/Missing");
    output = run();
    EXPECT_TRUE(output.items.isEmpty() && output.skippedFolders.isEmpty());
    EXPECT_EQ(reports.size(), 1);
}

TEST_F(SafeCacheRuleTest, CancellationIsCheckedBeforeEachTopLevelEntry)
{
    cacheFile("GeoServices/a", 4096);
    cacheFile("Quick Look/a", 4096);
    std::stop_source stop;
    const SafeCacheRule rule(caches, std::make_shared<SafetyPolicy>(home), environment);
    int seen = 0;
    EXPECT_THROW(rule.scan(
                     [&](const ScanProgress&) {
                         if (++seen == 2)
                             stop.request_stop();
                     },
                     stop.get_token()),
                 ScanCancelled);
    EXPECT_EQ(seen, 2);
}
