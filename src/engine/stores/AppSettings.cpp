/*
 * Holds the user's scan settings in memory, loads them from the preference store and builds a scan
 * service from them. Each setter changes the member, emits its signal and then writes to the
 * store, in that order. Enabled categories are stored as two lists, those switched on and those
 * known at the time of saving, so that a category added later can be told from one the user
 * switched off. makeScanService copies the current values, so later changes affect only services
 * made afterwards.
 */
#include "AppSettings.h"

#include "engine/safety/SafetyPolicy.h"
#include "engine/scan/ScanRuleInputs.h"
#include "engine/scan/ScanService.h"
#include "engine/stores/CategoryLists.h"
#include "platform/HomeFolder.h"
#include "platform/StandardFolders.h"

#include <QStringList>
#include <limits>

namespace {
// A stored threshold of at least 1 day, else `fallback`; values past the
// range of days are held at its end.
int thresholdOrDefault(std::optional<qint64> stored, int fallback)
{
    // Nothing stored, 0 and negative numbers all give the fallback.
    if (!stored || *stored < 1)
        return fallback;
    // Limited while still 64 bits wide, because narrowing first could change the value: 3000000000
    // becomes 2147483647.
    return int(qMin<qint64>(*stored, std::numeric_limits<int>::max()));
}

// The categories there were before the enabled list was stored with the
// list of those it knew: a list stored without it knew these.
const QStringList& categoriesBeforeTheKnownList()
{
    static const QStringList rawValues = {QStringLiteral("Old Installers"), QStringLiteral("Old Downloads"),
                                          QStringLiteral("Heavy Files"), QStringLiteral("Safe Cache")};
    return rawValues;
}

// Every category's raw value, in category order.
QStringList allRawValues()
{
    QStringList rawValues;
    for (const CleanCategory category : CleanCategory::allCases())
        rawValues.append(category.rawValue());
    return rawValues;
}

// The stored enabled list as it reads (every category when there is none),
// and on beside it every category that list did not know: one added since
// the user saved their checks.
QSet<CleanCategory> readEnabledCategories(const Preferences& defaults)
{
    const QList<CleanCategory>& all = CleanCategory::allCases();
    const std::optional<QStringList> stored = defaults.stringArray(AppSettings::enabledCategoriesKey);
    // Only a missing list means that everything is on. A stored but empty list keeps every
    // category it knew switched off.
    if (!stored)
        return QSet<CleanCategory>(all.begin(), all.end());
    const QStringList known =
        defaults.stringArray(AppSettings::knownCategoriesKey).value_or(categoriesBeforeTheKnownList());
    QSet<CleanCategory> categories;
    for (const CleanCategory category : all) {
        // If the stored list lacks "Safe Cache" and there is no known list, Safe Cache stays off,
        // being one of the first four, while a category outside those four comes on.
        if (stored->contains(category.rawValue()) || !known.contains(category.rawValue()))
            categories.insert(category);
    }
    return categories;
}
}

const QList<int>& AppSettings::oldDownloadsChoices()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<int> choices = {14, 30, 60, 90, 180};
    return choices;
}

const QList<int>& AppSettings::installerChoices()
{
    static const QList<int> choices = {1, 3, 7, 14, 30};
    return choices;
}

// Thresholds and switches fall back to defaults when nothing usable is stored. The two category
// lists are also kept exactly as read, beside the decoded set, because the set cannot hold names
// that this program does not know and persistEnabledCategories has to write those back.
AppSettings::AppSettings(Preferences& defaults, std::optional<FilePath> homeDirectory, QObject* parent)
    : QObject(parent), preferenceStore(defaults), homeFolder(std::move(homeDirectory)),
      oldDownloadsThresholdDays_(thresholdOrDefault(defaults.integer(oldDownloadsDaysKey), defaultOldDownloadsDays)),
      installerThresholdDays_(thresholdOrDefault(defaults.integer(installerDaysKey), defaultInstallerDays)),
      enabledCategories_(readEnabledCategories(defaults)),
      measuresStorageAtLaunch_(defaults.boolean(measureAtLaunchKey).value_or(true)),
      scansLargeFilesAutomatically_(defaults.boolean(largeFilesAutoKey).value_or(true)),
      storedEnabledCategories(defaults.stringArray(enabledCategoriesKey).value_or(QStringList())),
      storedKnownCategories(defaults.stringArray(knownCategoriesKey).value_or(QStringList()))
{
    // Nothing stored reads as every category on, and as a list that knew
    // the first four.
    defaults.setMerge(enabledCategoriesKey, CategoryLists::merge(allRawValues()));
    // The same fallback as in readEnabledCategories, so that merging and reading agree on what a
    // missing known list stands for.
    defaults.setMerge(knownCategoriesKey, CategoryLists::merge(categoriesBeforeTheKnownList()));
}

AppSettings::AppSettings(Preferences& defaults, QObject* parent) : AppSettings(defaults, HomeFolder::path(), parent) {}

// The number is kept and stored unchecked; for a value below 1, makeScanService and the next load
// use the default instead. Listeners run before the store is written, so a slot that reads the
// store directly still finds the old value.
void AppSettings::setOldDownloadsThresholdDays(int days)
{
    oldDownloadsThresholdDays_ = days;
    emit oldDownloadsThresholdDaysChanged(days);
    preferenceStore.setInteger(oldDownloadsDaysKey, days);
}

void AppSettings::setInstallerThresholdDays(int days)
{
    installerThresholdDays_ = days;
    emit installerThresholdDaysChanged(days);
    preferenceStore.setInteger(installerDaysKey, days);
}

// Emits and writes even when the set is unchanged, so a slot that calls this again unconditionally
// would recurse.
void AppSettings::setEnabledCategories(const QSet<CleanCategory>& categories)
{
    enabledCategories_ = categories;
    emit enabledCategoriesChanged();
    persistEnabledCategories();
}

void AppSettings::setMeasuresStorageAtLaunch(bool measures)
{
    measuresStorageAtLaunch_ = measures;
    emit measuresStorageAtLaunchChanged(measures);
    preferenceStore.setBoolean(measureAtLaunchKey, measures);
}

void AppSettings::setScansLargeFilesAutomatically(bool scans)
{
    scansLargeFilesAutomatically_ = scans;
    emit scansLargeFilesAutomaticallyChanged(scans);
    preferenceStore.setBoolean(largeFilesAutoKey, scans);
}

// Works on a copy and hands it to setEnabledCategories, so that a single change takes the same
// path of signal and storing as a whole new set.
void AppSettings::setEnabled(CleanCategory category, bool enabled)
{
    QSet<CleanCategory> categories = enabledCategories_;
    if (enabled)
        categories.insert(category);
    else
        categories.remove(category);
    setEnabledCategories(categories);
}

// Rebuilds both stored lists from the current set. The enabled names are gathered by going through
// allCases, since the iteration order of a QSet is not defined and the stored list would otherwise
// change order between runs.
void AppSettings::persistEnabledCategories()
{
    const QStringList all = allRawValues();
    const QSet<QString> known(all.begin(), all.end());
    QStringList enabled;
    for (const CleanCategory category : CleanCategory::allCases()) {
        if (enabledCategories_.contains(category))
            enabled.append(category.rawValue());
    }
    // A category a newer version wrote keeps its place in both lists.
    storedEnabledCategories = CategoryLists::keepingUnknown(storedEnabledCategories, enabled, known);
    // Takes every category, not just the enabled ones: a name that is known but not enabled is
    // what marks it as switched off on the next load.
    storedKnownCategories = CategoryLists::keepingUnknown(storedKnownCategories, all, known);
    // Written from the members just updated, so the next save starts from what the store was last
    // given.
    preferenceStore.setStringArray(enabledCategoriesKey, storedEnabledCategories);
    preferenceStore.setStringArray(knownCategoriesKey, storedKnownCategories);
}

// An empty path means either that there is no home folder or that no downloads folder was found
// for it.
FilePath AppSettings::defaultDownloadsFolder() const
{
    if (!homeFolder)
        return {};
    return StandardFolders::folder(StandardFolders::Kind::downloads, *homeFolder).value_or(FilePath());
}

std::shared_ptr<const ScanServiceProtocol> AppSettings::makeScanService() const
{
    // The thresholds are checked again because the setters accept any number. The policy and the
    // shared walks are created anew for each service, so two services never share walk records.
    const ScanRuleInputs inputs{
        homeFolder,
        installerThresholdDays_ < 1 ? defaultInstallerDays : installerThresholdDays_,
        oldDownloadsThresholdDays_ < 1 ? defaultOldDownloadsDays : oldDownloadsThresholdDays_,
        std::make_shared<const SafetyPolicy>(homeFolder.value_or(FilePath())),
        std::make_shared<SharedFolderWalks>(),
    };
    QList<std::shared_ptr<const ScanRule>> rules;
    for (const CleanCategory category : CleanCategory::allCases()) {
        // Rules are added in category order, which is also the order they run in; when two rules
        // find the same file, the earlier category keeps it.
        if (isEnabled(category))
            rules.append(category.makeRule(inputs));
    }
    // The service gets the same shared walks as the rules, since its startScan and endScan must
    // act on the object the rules were built with.
    return std::make_shared<const ScanService>(rules, inputs.sharedWalks);
}
