#include "engine/scan/HeavyFilesRule.h"
#include "engine/scan/AgeScanRule.h"
#include "engine/scan/SafeCacheRule.h"
#include "engine/scan/ScanService.h"
#include "engine/stores/AppSettings.h"
#include "platform/JsonFilePreferences.h"
#include "platform/MemoryPreferences.h"

#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
const FilePath home("/home/ann");

QList<CleanCategory> ruleOrder(const AppSettings& settings)
{
    const auto service = std::dynamic_pointer_cast<const ScanService>(settings.makeScanService());
    QList<CleanCategory> order;
    for (const auto& rule : service->rules())
        order.append(rule->category());
    return order;
}

// The categories there are beyond the first four: a list of checks stored
// without the list of the categories it knew did not know them, so they read as on.
QSet<CleanCategory> addedSinceTheFirstFour()
{
    const QStringList firstFour = {"Old Installers", "Old Downloads", "Heavy Files", "Safe Cache"};
    QSet<CleanCategory> added;
    for (const CleanCategory category : CleanCategory::allCases()) {
        if (!firstFour.contains(category.rawValue()))
            added.insert(category);
    }
    return added;
}

// `categories` in category order: the order of a scan service's rules.
QList<CleanCategory> inCategoryOrder(const QSet<CleanCategory>& categories)
{
    QList<CleanCategory> ordered;
    for (const CleanCategory category : CleanCategory::allCases()) {
        if (categories.contains(category))
            ordered.append(category);
    }
    return ordered;
}

template <typename Rule>
std::shared_ptr<const Rule> ruleOf(const AppSettings& settings, std::optional<CleanCategory> category = std::nullopt)
{
    const auto service = std::dynamic_pointer_cast<const ScanService>(settings.makeScanService());
    for (const auto& rule : service->rules()) {
        auto typed = std::dynamic_pointer_cast<const Rule>(rule);
        if (typed && (!category || rule->category() == *category))
            return typed;
    }
    return nullptr;
}
}

TEST(AppSettings, EmptyStoreGivesDefaultsAndWritesNothing)
{
    MemoryPreferences preferences;
    const AppSettings settings(preferences, home);
    EXPECT_EQ(settings.oldDownloadsThresholdDays(), 30);
    EXPECT_EQ(settings.installerThresholdDays(), 7);
    EXPECT_EQ(settings.enabledCategories().size(), CleanCategory::caseCount);
    EXPECT_TRUE(settings.measuresStorageAtLaunch());
    EXPECT_TRUE(settings.scansLargeFilesAutomatically());
    EXPECT_TRUE(preferences.values().isEmpty());
    EXPECT_EQ(ruleOrder(settings), CleanCategory::allCases());
}

TEST(AppSettings, StoredValuesAndTheirFallbacks)
{
    const struct {
        PreferenceValue downloads;
        int expected;
    } thresholds[] = {
        {qint64(0), 30},
        {qint64(-5), 30},
        {qint64(45), 45},
        {QByteArray("45"), 30},
        {qint64(1) << 40, std::numeric_limits<int>::max()},
    };
    for (const auto& c : thresholds) {
        MemoryPreferences preferences;
        preferences.setRaw(AppSettings::oldDownloadsDaysKey, c.downloads);
        const AppSettings settings(preferences, home);
        EXPECT_EQ(settings.oldDownloadsThresholdDays(), c.expected);
        EXPECT_EQ(ruleOf<AgeScanRule>(settings, CleanCategory::oldDownloads)->thresholdDays(), c.expected);
    }

    MemoryPreferences preferences;
    preferences.setStringArray(AppSettings::enabledCategoriesKey, {"Heavy Files", "Large Files", "heavy files"});
    preferences.setRaw(AppSettings::measureAtLaunchKey, QByteArray("no"));
    preferences.setBoolean(AppSettings::largeFilesAutoKey, false);
    preferences.setInteger(AppSettings::installerDaysKey, 3);
    const AppSettings settings(preferences, home);
    const QSet<CleanCategory> heavyFilesOnly =
        QSet<CleanCategory>{CleanCategory::heavyFiles} + addedSinceTheFirstFour();
    EXPECT_EQ(settings.enabledCategories(), heavyFilesOnly);
    EXPECT_EQ(ruleOrder(settings), inCategoryOrder(heavyFilesOnly));
    EXPECT_TRUE(settings.measuresStorageAtLaunch());
    EXPECT_FALSE(settings.scansLargeFilesAutomatically());
    EXPECT_EQ(settings.installerThresholdDays(), 3);

    MemoryPreferences none;
    none.setStringArray(AppSettings::enabledCategoriesKey, {});
    EXPECT_EQ(ruleOrder(AppSettings(none, home)), inCategoryOrder(addedSinceTheFirstFour()));

    MemoryPreferences notAnArray;
    notAnArray.setRaw(AppSettings::enabledCategoriesKey, QByteArray("Heavy Files"));
    EXPECT_EQ(AppSettings(notAnArray, home).enabledCategories().size(), CleanCategory::caseCount);
}

// The enabled list reads as it always did; a category the list did not know
// when it was written (one added since the user saved their checks) is on.
// A list stored without the known list knew the four first categories.
TEST(AppSettings, ACategoryTheStoredChecksDidNotKnowIsOn)
{
    using C = CleanCategory;
    const struct {
        const char* name;
        QStringList enabled;
        std::optional<QStringList> known;
        QSet<CleanCategory> expected;
    } cases[] = {
        {"old format: exactly the stored list", {"Heavy Files"}, std::nullopt, {C::heavyFiles}},
        {"old format: none ticked", {}, std::nullopt, {}},
        {"all known, some off",
         {"Old Downloads"},
         QStringList{"Old Installers", "Old Downloads", "Heavy Files", "Safe Cache"},
         {C::oldDownloads}},
        {"written when two existed: the others are new and on",
         {"Old Installers"},
         QStringList{"Old Installers", "Old Downloads"},
         {C::oldInstallers, C::heavyFiles, C::safeCache}},
        {"a known list that names nothing: everything is new",
         {},
         QStringList{},
         {C::oldInstallers, C::oldDownloads, C::heavyFiles, C::safeCache}},
    };
    // Every category added after the four is new to each of these lists.
    const QSet<CleanCategory> added = addedSinceTheFirstFour();
    for (const auto& c : cases) {
        MemoryPreferences preferences;
        preferences.setStringArray(AppSettings::enabledCategoriesKey, c.enabled);
        if (c.known)
            preferences.setStringArray(AppSettings::knownCategoriesKey, *c.known);
        EXPECT_EQ(AppSettings(preferences, home).enabledCategories(), c.expected + added) << c.name;
    }

    // A known list that is not a list of names counts as absent.
    MemoryPreferences garbled;
    garbled.setStringArray(AppSettings::enabledCategoriesKey, {"Safe Cache"});
    garbled.setRaw(AppSettings::knownCategoriesKey, QByteArray("Safe Cache"));
    EXPECT_EQ(AppSettings(garbled, home).enabledCategories(), QSet<CleanCategory>{C::safeCache} + added);
}

// Saving the checks stores every category there is beside them, so a
// category turned off stays off when the settings are read again.
TEST(AppSettings, SavedChecksStoreTheCategoriesTheyKnew)
{
    MemoryPreferences preferences;
    AppSettings settings(preferences, home);
    settings.setEnabled(CleanCategory::safeCache, false);
    QStringList all;
    for (const CleanCategory category : CleanCategory::allCases())
        all.append(category.rawValue());
    EXPECT_EQ(preferences.stringArray(AppSettings::knownCategoriesKey), all);
    EXPECT_FALSE(AppSettings(preferences, home).isEnabled(CleanCategory::safeCache));
}

// A list a newer version wrote names a category this one does not know:
// saving the checks keeps it, in its place, in both lists.
TEST(AppSettings, ACategoryThisVersionDoesNotKnowKeepsItsPlace)
{
    MemoryPreferences preferences;
    preferences.setStringArray(AppSettings::enabledCategoriesKey, {"Old Installers", "Photo Caches", "Safe Cache"});
    QStringList known;
    for (const CleanCategory category : CleanCategory::allCases())
        known.append(category.rawValue());
    known.insert(2, "Photo Caches");
    preferences.setStringArray(AppSettings::knownCategoriesKey, known);
    AppSettings settings(preferences, home);
    settings.setEnabled(CleanCategory::heavyFiles, true);
    EXPECT_EQ(preferences.stringArray(AppSettings::enabledCategoriesKey),
              QStringList({"Old Installers", "Photo Caches", "Heavy Files", "Safe Cache"}));
    EXPECT_EQ(preferences.stringArray(AppSettings::knownCategoriesKey), known);
    settings.setEnabled(CleanCategory::oldInstallers, false);
    EXPECT_EQ(preferences.stringArray(AppSettings::enabledCategoriesKey),
              QStringList({"Photo Caches", "Heavy Files", "Safe Cache"}));
}

// Two logins on one home: one turns Safe Cache on, the other Heavy Files
// off. The file ends with both changes, whichever copy writes last.
TEST(AppSettings, TwoCopiesChangingDifferentCategoriesKeepBothChanges)
{
    TempDir tmp;
    const QString file = QFile::decodeName(tmp.file("kuvro.json"));
    {
        JsonFilePreferences seed(file, {0, {}});
        AppSettings(seed, home).setEnabled(CleanCategory::safeCache, false);
    }
    JsonFilePreferences one(file, {0, {}});
    JsonFilePreferences two(file, {0, {}});
    AppSettings first(one, home);
    AppSettings second(two, home);
    first.setEnabled(CleanCategory::safeCache, true);
    one.flush();
    second.setEnabled(CleanCategory::heavyFiles, false);
    two.flush();

    JsonFilePreferences reopened(file, {0, {}});
    const AppSettings after(reopened, home);
    EXPECT_TRUE(after.isEnabled(CleanCategory::safeCache));
    EXPECT_FALSE(after.isEnabled(CleanCategory::heavyFiles));
    EXPECT_TRUE(after.isEnabled(CleanCategory::oldInstallers));
}

TEST(AppSettings, SettersSignalAndWriteEveryTime)
{
    MemoryPreferences preferences;
    AppSettings settings(preferences, home);
    int thresholdSignals = 0;
    int categorySignals = 0;
    QObject::connect(&settings, &AppSettings::oldDownloadsThresholdDaysChanged, [&](int) { ++thresholdSignals; });
    QObject::connect(&settings, &AppSettings::enabledCategoriesChanged, [&] { ++categorySignals; });

    settings.setOldDownloadsThresholdDays(30);
    settings.setOldDownloadsThresholdDays(60);
    EXPECT_EQ(thresholdSignals, 2);
    EXPECT_EQ(preferences.integer(AppSettings::oldDownloadsDaysKey), 60);
    EXPECT_EQ(AppSettings(preferences, home).oldDownloadsThresholdDays(), 60);

    settings.setEnabled(CleanCategory::oldDownloads, false);
    QStringList othersStored;
    for (const CleanCategory category : CleanCategory::allCases()) {
        if (category != CleanCategory::oldDownloads)
            othersStored.append(category.rawValue());
    }
    EXPECT_EQ(preferences.stringArray(AppSettings::enabledCategoriesKey), othersStored) << "in category order";
    settings.setEnabled(CleanCategory::oldDownloads, true);
    EXPECT_EQ(categorySignals, 2);
    EXPECT_EQ(ruleOrder(settings), CleanCategory::allCases()) << "the order is the categories', not the switches'";

    settings.setMeasuresStorageAtLaunch(false);
    settings.setScansLargeFilesAutomatically(false);
    EXPECT_EQ(preferences.boolean(AppSettings::measureAtLaunchKey), false);
    EXPECT_EQ(preferences.boolean(AppSettings::largeFilesAutoKey), false);
}

TEST(AppSettings, ThresholdsBelowOneReachTheRulesAsTheDefault)
{
    MemoryPreferences preferences;
    AppSettings settings(preferences, home);
    settings.setOldDownloadsThresholdDays(0);
    settings.setInstallerThresholdDays(-3);
    EXPECT_EQ(settings.oldDownloadsThresholdDays(), 0); // kept as set, and stored
    EXPECT_EQ(preferences.integer(AppSettings::installerDaysKey), -3);
    EXPECT_EQ(ruleOf<AgeScanRule>(settings, CleanCategory::oldDownloads)->thresholdDays(), 30);
    EXPECT_EQ(ruleOf<AgeScanRule>(settings, CleanCategory::oldInstallers)->thresholdDays(), 7);
}

TEST(AppSettings, ScanServiceWorksInTheHomeFolder)
{
    MemoryPreferences preferences;
    AppSettings settings(preferences, home);
    settings.setInstallerThresholdDays(14);
    const auto installers = ruleOf<AgeScanRule>(settings, CleanCategory::oldInstallers);
    EXPECT_EQ(installers->thresholdDays(), 14);
    EXPECT_EQ(installers->searchDirectories(), QList<FilePath>{settings.defaultDownloadsFolder()});
    EXPECT_TRUE(settings.defaultDownloadsFolder().isInside(home));
    EXPECT_FALSE(installers->referenceDate());
    EXPECT_EQ(ruleOf<HeavyFilesRule>(settings)->minSizeBytes(), 524'288'000);
    EXPECT_EQ(ruleOf<HeavyFilesRule>(settings)->searchDirectories().size(), 3);
    {
        // The safe caches are looked for in ~/Library/Caches, then in the user's cache folder.
        const ScopedEnvironment cacheHome("XDG_CACHE_HOME", QByteArray("/home/ann/.var/cache"));
        const auto safeCaches = ruleOf<SafeCacheRule>(settings);
        QList<FilePath> roots;
        for (const SafeCacheRule::CacheRoot& root : safeCaches->cacheRoots())
            roots.append(root.directory);
        EXPECT_EQ(roots, (QList<FilePath>{FilePath("/home/ann/Library/Caches"), FilePath("/home/ann/.var/cache")}));
    }

    // Without a home folder the rules have nothing to walk and the policy refuses everything.
    const AppSettings homeless(preferences, std::optional<FilePath>());
    EXPECT_TRUE(homeless.defaultDownloadsFolder().isEmpty());
    EXPECT_TRUE(ruleOf<HeavyFilesRule>(homeless)->searchDirectories().isEmpty());
    EXPECT_TRUE(ruleOf<SafeCacheRule>(homeless)->cacheRoots().isEmpty());
}
