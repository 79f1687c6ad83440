/*
 * Checks the rule that offers allow-listed cache folders for cleaning. Each test builds real files
 * in a temporary home folder, while fake facts supply the sizes and the walker returns chosen
 * errors for chosen paths. A scan hands its items and skipped folders back as a value and its
 * progress through a callback, which the fixture collects in one list. That list grows over the
 * runs of a test, so a test that scans twice clears it in between. Tests that use the default
 * roots also control XDG_CACHE_HOME, because the roots depend on it.
 */
#include "engine/safety/SafetyPolicy.h"
#include "engine/scan/SafeCacheRule.h"
#include "engine/scan/ScanCancelled.h"

#include "FakeFileFacts.h"
#include "FaultyWalker.h"
#include "RuleOutputNames.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
class SafeCacheRuleTest : public ::testing::Test {
protected:
    SafeCacheRuleTest()
    {
        // Made before the home path is turned canonical. The expected paths are all built from
        // that canonical home, so they can be compared with the paths a scan reports.
        tmp.makeDir("home/Library/Caches");
        home = FilePath(tmp.file("home")).canonical();
        caches = home.appending("Library/Caches");
        // The environment shares these two objects with the fixture, so a failure or size set
        // later in a test still reaches the rule.
        environment.walker = walker;
        environment.facts = facts;
    }

    // A file of `allocated` bytes below the home folder.
    QByteArray homeFile(const QByteArray& relative, qint64 allocated)
    {
        const QByteArray path = tmp.makeFile("home/" + relative, 1);
        // Both sizes get the same value, far from the single byte on disk. The lambda copies
        // `allocated`, so it stays valid after this call returns.
        facts->set(path, [=](FileFacts& f) {
            f.allocatedSize = allocated;
            f.logicalSize = allocated;
        });
        return path;
    }
    QByteArray cacheFile(const char* relative, qint64 allocated)
    {
        return homeFile("Library/Caches/" + QByteArray(relative), allocated);
    }

    // The ~/Library/Caches root alone, at `caches`.
    SafeCacheRule libraryRule() const
    {
        // The names come from the real allow list; only the folder is replaced. Dropping the other
        // root keeps the report counts down to the entries of one folder.
        QList<SafeCacheRule::CacheRoot> roots = SafeCacheRule::defaultCacheRoots(home);
        roots.first().directory = caches;
        return SafeCacheRule({roots.first()}, std::make_shared<SafetyPolicy>(home), environment);
    }

    // Appends to `reports` without clearing it. The default stop token can never ask for a stop.
    RuleScanOutput run(const SafeCacheRule& rule, std::stop_token stop = {})
    {
        return rule.scan([&](const ScanProgress& report) { reports.append(report); }, stop);
    }
    // Builds a new rule on each call, so a test may change `caches` between two runs.
    RuleScanOutput run(std::stop_token stop = {}) { return run(libraryRule(), stop); }

    // Declared first, so it is destroyed after the members that follow.
    TempDir tmp;
    FilePath home;
    // The folder libraryRule() scans; a test may point it elsewhere.
    FilePath caches;
    // Created by its initializer, before the constructor body puts it into the environment.
    std::shared_ptr<FakeFileFacts> facts = std::make_shared<FakeFileFacts>();
    std::shared_ptr<FaultyWalker> walker = std::make_shared<FaultyWalker>();
    ScanEnvironment environment;
    QList<ScanProgress> reports;
};
}

// Needs a file system that tells letter case apart: otherwise "quick look" and "Quick Look" would
// be one folder holding 4096 bytes, and a second item would be offered.
TEST_F(SafeCacheRuleTest, OffersAllowListedFoldersWithBytes)
{
    // The only bytes that count: the item's size must be 4096, without the 1,000,000 hidden bytes
    // and the 50,000 in the package.
    cacheFile("GeoServices/tiles/a", 4096);
    cacheFile("GeoServices/.hidden", 1'000'000);               // hidden files do not count
    cacheFile("GeoServices/Map.bundle/Contents/data", 50'000); // nor package contents
    cacheFile("Quick Look/empty", 0);                          // nothing in it: not offered
    cacheFile("quick look/thumb", 4096);                       // other letter case: not considered
    cacheFile("com.example.app/data", 4096);                   // not on the list
    cacheFile("elsewhere/com.apple.helpd/data", 4096);
    ASSERT_EQ(::symlink(tmp.file("home/Library/Caches/elsewhere/com.apple.helpd").constData(),
                        caches.appending("com.apple.helpd").c_str()),
              0); // a link with a listed name: not offered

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
    // The six are GeoServices, Quick Look, quick look, com.example.app, elsewhere and the link
    // com.apple.helpd. An entry is reported whether or not it is then offered. The loop does not
    // depend on the order in which they are listed.
    for (qsizetype i = 1; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].statusMessage, QStringLiteral("Checking Safe Cache…"));
        // Must stop the test here, since the next line dereferences the optional.
        ASSERT_TRUE(reports[i].currentPath);
        EXPECT_EQ(reports[i].currentPath->parent(), caches);
    }
}

TEST_F(SafeCacheRuleTest, UnreadableFolderInsideACacheIsRecordedAndCountsAsEmpty)
{
    cacheFile("Quick Look/thumbs/a", 8192);
    cacheFile("Quick Look/locked/b", 8192);
    // Failures are keyed by the folder's native path and hold an errno value; EACCES is what
    // becomes the reason "no permission" below.
    walker->failures[caches.appending("Quick Look/locked").native()] = EACCES;
    const RuleScanOutput output = run();
    ASSERT_EQ(output.items.size(), 1);
    // Half of the 16,384 bytes written: the locked folder adds nothing, but the rest of the cache
    // is still offered.
    EXPECT_EQ(output.items.first().logicalSize(), 8192);
    EXPECT_EQ(output.skippedFolders,
              (QList<SkippedFolder>{{caches.appending("Quick Look/locked"), QStringLiteral("no permission")}}));
}

TEST_F(SafeCacheRuleTest, MissingOrUnlistableRootGivesNothing)
{
    cacheFile("GeoServices/a", 4096);
    // Here the root itself fails, not a folder inside a cache, and the outcome differs: the scan
    // ends quietly after its start report.
    walker->failures[caches.native()] = EACCES;
    RuleScanOutput output = run();
    EXPECT_TRUE(output.items.isEmpty());
    EXPECT_TRUE(output.skippedFolders.isEmpty()); // the failed listing is not recorded
    EXPECT_EQ(reports.size(), 1);

    reports.clear();
    // This folder is never created. The failure set above stays in place but belongs to the old
    // path, so only the missing folder is tested.
    caches = home.appending("Library/Missing");
    output = run();
    EXPECT_TRUE(output.items.isEmpty() && output.skippedFolders.isEmpty());
    EXPECT_EQ(reports.size(), 1);
}

TEST_F(SafeCacheRuleTest, CancellationIsCheckedBeforeEachTopLevelEntry)
{
    // Two entries are needed, so that one is still waiting when the stop is asked for.
    cacheFile("GeoServices/a", 4096);
    cacheFile("Quick Look/a", 4096);
    std::stop_source stop;
    const SafeCacheRule rule = libraryRule();
    int seen = 0;
    // Calls scan() directly because the callback itself has to request the stop.
    EXPECT_THROW(rule.scan(
                     [&](const ScanProgress&) {
                         // Report 1 is the start and report 2 the first entry. The stop comes
                         // during report 2, so the scan must throw before the second entry is
                         // reported and `seen` stays at 2.
                         if (++seen == 2)
                             stop.request_stop();
                     },
                     stop.get_token()),
                 ScanCancelled);
    EXPECT_EQ(seen, 2);
}

TEST_F(SafeCacheRuleTest, DefaultRootsAreLibraryCachesThenTheUserCacheFolder)
{
    const QSet<QByteArray> library{"com.apple.helpd", "GeoServices", "Quick Look", "com.apple.touristd"};
    const QSet<QByteArray> cacheFolder{"thumbnails", "fontconfig", "mesa_shader_cache"};
    using Root = SafeCacheRule::CacheRoot;
    // The variable counts only when it is an absolute path inside the home folder; otherwise the
    // root falls back to ~/.cache. A trailing slash does not make a different folder. When both
    // roots are the same folder, one root remains with the union of the lists, 4 + 3 = 7 names.
    const struct {
        const char* name;
        std::optional<QByteArray> variable;
        QList<Root> expected;
    } cases[] = {
        {"unset", std::nullopt, {{caches, library}, {home.appending(".cache"), cacheFolder}}},
        {"inside home",
         home.appending("var/cache").native(),
         {{caches, library}, {home.appending("var/cache"), cacheFolder}}},
        {"outside home", QByteArray("/var/cache/ann"), {{caches, library}, {home.appending(".cache"), cacheFolder}}},
        {"relative", QByteArray("cache"), {{caches, library}, {home.appending(".cache"), cacheFolder}}},
        // The same folder is examined once, with both lists.
        {"Library/Caches", caches.native(), {{caches, library + cacheFolder}}},
        {"Library/Caches/", caches.native() + '/', {{caches, library + cacheFolder}}},
    };
    for (const auto& c : cases) {
        // Lives for one pass of the loop, so a case does not see the value of the one before.
        const ScopedEnvironment cacheHome("XDG_CACHE_HOME", c.variable);
        EXPECT_EQ(SafeCacheRule::defaultCacheRoots(home), c.expected) << c.name;
    }
    // Without a home folder there is nothing to build a root from.
    EXPECT_TRUE(SafeCacheRule::defaultCacheRoots(std::nullopt).isEmpty());
}

TEST_F(SafeCacheRuleTest, OffersOnlyTheDisposableCachesOfTheUserCacheFolder)
{
    // Unset, so the test uses ~/.cache whatever the machine running it has set.
    const ScopedEnvironment cacheHome("XDG_CACHE_HOME", std::nullopt);
    // rmdir removes only an empty folder, which holds here because the fixture creates the folder
    // and nothing has been put in it.
    ASSERT_EQ(::rmdir(tmp.file("home/Library/Caches").constData()), 0); // a Linux home: no ~/Library/Caches
    homeFile(".cache/fontconfig/a-le64.cache-8", 4096);
    homeFile(".cache/mesa_shader_cache/index", 8192);
    homeFile(".cache/pip/http/wheel", 1'000'000);     // not disposable: never offered
    homeFile(".cache/Thumbnails/normal/b.png", 4096); // other letter case: not considered
    homeFile("Pictures/.thumbs/normal/a.png", 4096);

    // Both cases use the same name in ~/.cache, so each pass must remove what it made before the
    // next can create its own.
    const struct {
        const char* name;
        bool thumbnailsIsALink;
        QStringList offered;
    } cases[] = {
        {"real folder", false, {"fontconfig Cache", "mesa_shader_cache Cache", "thumbnails Cache"}},
        // A link with an allowed name is never offered, nor walked.
        {"link", true, {"fontconfig Cache", "mesa_shader_cache Cache"}},
    };
    for (const auto& c : cases) {
        const QByteArray thumbnails = tmp.file("home/.cache/thumbnails");
        if (c.thumbnailsIsALink)
            ASSERT_EQ(::symlink(tmp.file("home/Pictures/.thumbs").constData(), thumbnails.constData()), 0);
        else
            homeFile(".cache/thumbnails/normal/a.png", 4096);
        reports.clear();

        // Uses the default roots as they are, so the missing ~/Library/Caches is part of the scan.
        const RuleScanOutput output = run(
            SafeCacheRule(SafeCacheRule::defaultCacheRoots(home), std::make_shared<SafetyPolicy>(home), environment));
        EXPECT_EQ(sortedItemNames(output), c.offered) << c.name;
        for (const CleanItem& item : output.items) {
            EXPECT_EQ(item.url().parent(), home.appending(".cache"));
            EXPECT_TRUE(item.reason().startsWith(QStringLiteral("Disposable system cache using "))) << c.name;
            EXPECT_TRUE(item.isSelected());
            if (item.name() == QStringLiteral("mesa_shader_cache Cache")) {
                EXPECT_EQ(item.recoverableSize(), 8192);
            }
        }
        // The missing ~/Library/Caches is skipped silently: the start report,
        // then one report per visible entry of ~/.cache (five).
        EXPECT_EQ(reports.size(), 6) << c.name;
        EXPECT_TRUE(output.skippedFolders.isEmpty());

        // unlink takes away the link and leaves the folder it points to; the real folder has
        // contents and needs a recursive removal.
        if (c.thumbnailsIsALink)
            ASSERT_EQ(::unlink(thumbnails.constData()), 0);
        else
            ASSERT_TRUE(QDir(QFile::decodeName(thumbnails)).removeRecursively());
    }
}

TEST_F(SafeCacheRuleTest, ACacheFolderSetToLibraryCachesIsExaminedOnce)
{
    const ScopedEnvironment cacheHome("XDG_CACHE_HOME", caches.native());
    // One name from each list and one from neither: GeoServices is allowed by the Library/Caches
    // list, thumbnails by the user cache list, and pip by none.
    cacheFile("GeoServices/tiles", 4096);
    cacheFile("thumbnails/large/a.png", 4096);
    cacheFile("pip/http/wheel", 4096);
    const RuleScanOutput output =
        run(SafeCacheRule(SafeCacheRule::defaultCacheRoots(home), std::make_shared<SafetyPolicy>(home), environment));
    EXPECT_EQ(sortedItemNames(output), (QStringList{"GeoServices Cache", "thumbnails Cache"}));
    // Two roots on this folder would give 1 + 3 + 3 = 7 reports.
    EXPECT_EQ(reports.size(), 4); // the start, then each of the three entries once
}
