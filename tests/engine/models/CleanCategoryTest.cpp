/*
 * Pins what a CleanCategory carries: its stored title, order, nouns, explanations and the scan
 * rule it makes, along with the raw values of CleanupStrategy. Tables spell out the expected
 * words, and tests over allCases() cover the relations between categories. Small helpers split a
 * sentence's list back into items, collect one noun per category, and ask a rule for its folders.
 * The last test joins these folders with ProtectedFolders to check the exception a category
 * declares.
 */
#include "engine/models/CleanCategory.h"
#include "engine/models/CleanupStrategy.h"
#include "engine/safety/ProtectedFolders.h"
#include "engine/safety/SafetyPolicy.h"
#include "engine/scan/AgeScanRule.h"
#include "engine/scan/HeavyFilesRule.h"
#include "engine/scan/SafeCacheRule.h"
#include "engine/scan/ScanRule.h"
#include "engine/scan/ScanRuleInputs.h"

#include "CaseChecks.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(CleanCategoryTest, EveryCaseRoundTripsThroughItsRawValueInDeclarationOrder)
{
    CaseChecks::expectEveryCaseRoundTrips<CleanCategory>();
    // The order is the enumerator's number, so putting a new case between two others shifts the
    // order of those after it.
    for (const CleanCategory category : CleanCategory::allCases())
        EXPECT_EQ(category.sortOrder(), int(category.value())) << category;
}

TEST(CleanCategoryTest, RawValuesAreTheStoredTitles)
{
    // Stored in the settings and the cleanup history: they never change.
    const struct {
        CleanCategory category;
        const char* rawValue;
    } cases[] = {
        {CleanCategory::oldInstallers, "Old Installers"},
        {CleanCategory::oldDownloads, "Old Downloads"},
        {CleanCategory::heavyFiles, "Heavy Files"},
        {CleanCategory::safeCache, "Safe Cache"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.category.rawValue(), c.rawValue);
        // The title shown and the title stored are the same string, so rewording one for display
        // would also change what is stored, unless the two are first separated.
        EXPECT_EQ(c.category.displayName(), c.rawValue);
    }
}

TEST(CleanCategoryTest, FromRawValueIsExactAndCaseSensitive)
{
    // Nothing is trimmed or folded: a trailing space or another case is enough to get no category.
    for (const char* text : {"old installers", "OLD INSTALLERS", "Old Installers ", "", "Large Files", "Apps"})
        EXPECT_FALSE(CleanCategory::fromRawValue(QString::fromUtf8(text)).has_value()) << text;
    EXPECT_EQ(CleanCategory::fromRawValue(u"Old Installers"), CleanCategory::oldInstallers);
}

TEST(CleanCategoryTest, ItemNounIsSingularOnlyForExactlyOne)
{
    const CleanCategory cache = CleanCategory::safeCache;
    EXPECT_EQ(cache.itemNoun(1), "cache folder");
    // Zero and negative counts take the plural, and 11 guards against a check that looks at the
    // last digit alone.
    for (const qint64 count : {0LL, 2LL, 11LL, -1LL})
        EXPECT_EQ(cache.itemNoun(count), "cache folders") << count;
    EXPECT_EQ(CleanCategory(CleanCategory::oldInstallers).itemNoun(1), "installer");
    EXPECT_EQ(CleanCategory(CleanCategory::oldDownloads).itemNoun(3), "downloads");
    EXPECT_EQ(CleanCategory(CleanCategory::heavyFiles).itemNoun(0), "files");
}

TEST(CleanCategoryTest, SortsInCategoryOrder)
{
    QList<CleanCategory> categories = CleanCategory::allCases();
    std::reverse(categories.begin(), categories.end());
    // Reversing alone would leave a regular pattern. With four categories, 3 2 1 0 becomes 1 2 3
    // 0, so the sort has real work to do.
    std::swap(categories.first(), categories[categories.size() / 2]);
    std::sort(categories.begin(), categories.end());
    EXPECT_EQ(categories, CleanCategory::allCases());
}

TEST(CleanupStrategyTest, RawValuesRoundTrip)
{
    EXPECT_EQ(CleanupStrategy(CleanupStrategy::moveToTrash).rawValue(), "moveToTrash");
    EXPECT_EQ(CleanupStrategy(CleanupStrategy::safeDelete).rawValue(), "safeDelete");
    EXPECT_EQ(CleanupStrategy::fromRawValue(u"safeDelete"), CleanupStrategy::safeDelete);
    // Differs from the stored value in the first letter's case alone and is still refused.
    EXPECT_FALSE(CleanupStrategy::fromRawValue(u"SafeDelete").has_value());
}

TEST(CleanCategoryTest, RuleAndRestoreTextsPerCategory)
{
    struct Case {
        CleanCategory category;
        const char* explanation;
        const char* restoreLine;
    };
    // The limits named here, such as 7 days and 500 MB, are compared as plain wording, so a
    // changed text has to be changed here as well.
    const Case cases[] = {
        {CleanCategory::oldInstallers, "Installers and packages older than 7 days. You already ran them.",
         "Download them again from the source if you need them."},
        {CleanCategory::oldDownloads, "Downloads untouched for 30+ days.",
         "Restore from the Trash any time before you empty it."},
        {CleanCategory::heavyFiles, "Single files over 500 MB in Downloads, Desktop and Videos.",
         "Restore from the Trash any time before you empty it."},
        {CleanCategory::safeCache, "Caches on Kuvro's allow list. Rebuilt on demand.",
         "Apps rebuild them automatically."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.category.explanation(), QString::fromUtf8(c.explanation)) << c.category;
        EXPECT_EQ(c.category.restoreLine(), QString::fromUtf8(c.restoreLine)) << c.category;
    }
}

TEST(CleanCategoryTest, TheWordsOfTheSentencesThatNameEveryCategory)
{
    // The words are spelled out because the test of whole sentences takes its nouns from the
    // categories themselves and so would not notice a wrong one. A category may use different
    // words by context: "downloads" when finding, "stale downloads" when nothing matches.
    const struct {
        CleanCategory category;
        const char* findNoun;
        const char* checkNoun;
        const char* noMatchNoun;
    } cases[] = {
        {CleanCategory::oldInstallers, "old installers", "installers", "old installers"},
        {CleanCategory::oldDownloads, "downloads", "downloads", "stale downloads"},
        {CleanCategory::heavyFiles, "heavy files", "heavy files", "heavy files"},
        {CleanCategory::safeCache, "caches", "caches", "disposable caches"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.category.findNoun(), c.findNoun);
        EXPECT_EQ(c.category.checkNoun(), c.checkNoun);
        EXPECT_EQ(c.category.noMatchNoun(), c.noMatchNoun);
    }
}

namespace {

// The items of a list in running text: "a, b and c" gives a, b, c.
QStringList itemsOf(QString list, const QString& conjunction)
{
    // The spaces keep the conjunction from being found inside a word, such as the "or" in
    // "stored".
    const QString last = QLatin1Char(' ') + conjunction + QLatin1Char(' ');
    // Just the last conjunction joins the list. In "a, b and c" it starts at index 4 and becomes
    // ", ", which leaves "a, b, c" to split.
    const qsizetype lastJoin = list.lastIndexOf(last);
    if (lastJoin >= 0)
        list.replace(lastJoin, last.size(), QStringLiteral(", "));
    // A list of one has neither conjunction nor comma and comes back whole as its single item.
    return list.split(QStringLiteral(", "));
}

// Takes the noun as a pointer to a member function, so one helper serves the find, check and
// no-match words, in the order of the categories passed in.
QStringList nouns(const QList<CleanCategory>& categories, QString (CleanCategory::*noun)() const)
{
    QStringList words;
    for (const CleanCategory category : categories)
        words.append((category.*noun)());
    return words;
}

} // namespace

TEST(CleanCategoryTest, TheSentencesNameEveryCategoryInCategoryOrderButTheIntroductionStartsWithDownloads)
{
    const QList<CleanCategory>& all = CleanCategory::allCases();
    EXPECT_EQ(itemsOf(CleanCategory::findList(), "and"), nouns(all, &CleanCategory::findNoun));
    EXPECT_EQ(itemsOf(CleanCategory::noMatchList(), "or"), nouns(all, &CleanCategory::noMatchNoun));
    QList<CleanCategory> downloadsFirst = all;
    // Takes the downloads out of their place and puts them first, while the others keep their
    // order among themselves.
    downloadsFirst.move(downloadsFirst.indexOf(CleanCategory::oldDownloads), 0);
    EXPECT_EQ(itemsOf(CleanCategory::checkList(), "and"), nouns(downloadsFirst, &CleanCategory::checkNoun));
}

TEST(CleanCategoryTest, EveryCategoryMakesARuleThatFindsThatCategory)
{
    const FilePath home("/home/ann");
    const ScanRuleInputs inputs{home, 7, 30, std::make_shared<const SafetyPolicy>(home)};
    for (const CleanCategory category : CleanCategory::allCases()) {
        const std::shared_ptr<const ScanRule> rule = category.makeRule(inputs);
        // Ends the test on a null rule, because the next line dereferences it.
        ASSERT_NE(rule, nullptr) << category;
        EXPECT_EQ(rule->category(), category);
    }
}

namespace {
// The folders the rule `category` builds for a new scan of `home` walks.
QList<FilePath> walkedFolders(CleanCategory category, const FilePath& home)
{
    // The folders aren't read through ScanRule here, so the concrete type has to be found by
    // casting. A rule of another type yields an empty list, which the caller reports as a failure;
    // a new kind of rule therefore needs its own branch here.
    const std::shared_ptr<const ScanRule> rule =
        category.makeRule(ScanRuleInputs{home, 7, 30, std::make_shared<const SafetyPolicy>(home)});
    if (const auto byAge = std::dynamic_pointer_cast<const AgeScanRule>(rule))
        return byAge->searchDirectories();
    if (const auto bySize = std::dynamic_pointer_cast<const HeavyFilesRule>(rule))
        return bySize->searchDirectories();
    QList<FilePath> folders;
    if (const auto caches = std::dynamic_pointer_cast<const SafeCacheRule>(rule)) {
        for (const SafeCacheRule::CacheRoot& root : caches->cacheRoots())
            folders.append(root.directory);
    }
    return folders;
}
}

// A rule takes files from a protected folder only through the exception its
// row declares, and a row declares no exception its rule does not need: the
// safety policy stays the one judge, and nothing widens it silently.
TEST(CleanCategoryTest, ARuleWalksAProtectedFolderOnlyThroughTheExceptionItsRowDeclares)
{
    TempDir tmp;
    // Made canonical because the walked folders are too: if the temporary directory is reached
    // through a link, the two spellings would otherwise not compare as the same place.
    const FilePath home = FilePath(tmp.makeDir("home")).canonical();
    // The standard folders under their default names.
    const ScopedEnvironment config("XDG_CONFIG_HOME", tmp.makeDir("config"));
    // Lies inside the test's home, unlike the configuration folder, so cache folders and protected
    // folders are judged within one tree.
    const ScopedEnvironment cache("XDG_CACHE_HOME", tmp.file("home/.cache"));
    const ProtectedFolders protectedFolders(home);
    for (const CleanCategory category : CleanCategory::allCases()) {
        const std::optional<StandardFolders::Kind> exception = category.protectedFolderException();
        const QList<FilePath> folders = walkedFolders(category, home);
        // An empty list would skip the loop below and let the category pass without a single
        // check.
        EXPECT_FALSE(folders.isEmpty()) << category;
        bool needsException = false;
        // Asks about each folder twice. With the declared exception it must not count as
        // protected; without it, the answer tells whether the exception was needed at all.
        for (const FilePath& folder : folders) {
            EXPECT_FALSE(protectedFolders.holds(folder.canonical(), exception))
                << category << " walks the protected " << folder.native().constData()
                << " but its row declares no exception for it";
            // One protected folder is enough to justify the exception, so the flag stays set once
            // it is true.
            needsException = needsException || protectedFolders.holds(folder.canonical());
        }
        // Catches a leftover exception: if a rule walks no protected folder, the flag is still
        // false and a declared exception makes the two sides differ.
        EXPECT_EQ(exception.has_value(), needsException) << category << ": an exception its rule does not need";
    }
}
