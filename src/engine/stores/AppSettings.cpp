#include "AppSettings.h"

#include "engine/safety/SafetyPolicy.h"
#include "engine/scan/HeavyFilesRule.h"
#include "engine/scan/OldDownloadsRule.h"
#include "engine/scan/OldInstallerRule.h"
#include "engine/scan/SafeCacheRule.h"
#include "engine/scan/ScanService.h"
#include "platform/HomeFolder.h"
#include "platform/StandardFolders.h"

#include <QStringList>
#include <limits>

namespace {
// A stored threshold of at least 1 day, else `fallback`; values past the
// range of days are held at its end.
int thresholdOrDefault(std::optional<qint64> stored, int fallback)
{
    if (!stored || *stored < 1)
        return fallback;
    return int(qMin<qint64>(*stored, std::numeric_limits<int>::max()));
}

QSet<CleanCategory> readEnabledCategories(const Preferences& defaults)
{
    const std::optional<QStringList> stored = defaults.stringArray(AppSettings::enabledCategoriesKey);
    if (!stored) {
        const QList<CleanCategory>& all = CleanCategory::allCases();
        return QSet<CleanCategory>(all.begin(), all.end());
    }
    QSet<CleanCategory> categories;
    for (const QString& rawValue : *stored) {
        if (const std::optional<CleanCategory> category = CleanCategory::fromRawValue(rawValue))
            categories.insert(*category);
    }
    return categories;
}
}

const QList<int>& AppSettings::oldDownloadsChoices()
{
    static const QList<int> choices = {14, 30, 60, 90, 180};
    return choices;
}

const QList<int>& AppSettings::installerChoices()
{
    static const QList<int> choices = {1, 3, 7, 14, 30};
    return choices;
}

AppSettings::AppSettings(Preferences& defaults, std::optional<FilePath> homeDirectory, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_homeDirectory(std::move(homeDirectory))
    , m_oldDownloadsThresholdDays(thresholdOrDefault(defaults.integer(oldDownloadsDaysKey), defaultOldDownloadsDays))
    , m_installerThresholdDays(thresholdOrDefault(defaults.integer(installerDaysKey), defaultInstallerDays))
    , m_enabledCategories(readEnabledCategories(defaults))
    , m_measuresStorageAtLaunch(defaults.boolean(measureAtLaunchKey).value_or(true))
    , m_scansLargeFilesAutomatically(defaults.boolean(largeFilesAutoKey).value_or(true))
{
}

AppSettings::AppSettings(Preferences& defaults, QObject* parent)
    : AppSettings(defaults, HomeFolder::path(), parent)
{
}

void AppSettings::setOldDownloadsThresholdDays(int days)
{
    m_oldDownloadsThresholdDays = days;
    emit oldDownloadsThresholdDaysChanged(days);
    m_defaults.setInteger(oldDownloadsDaysKey, days);
}

void AppSettings::setInstallerThresholdDays(int days)
{
    m_installerThresholdDays = days;
    emit installerThresholdDaysChanged(days);
    m_defaults.setInteger(installerDaysKey, days);
}

void AppSettings::setEnabledCategories(const QSet<CleanCategory>& categories)
{
    m_enabledCategories = categories;
    emit enabledCategoriesChanged();
    persistEnabledCategories();
}

void AppSettings::setMeasuresStorageAtLaunch(bool measures)
{
    m_measuresStorageAtLaunch = measures;
    emit measuresStorageAtLaunchChanged(measures);
    m_defaults.setBoolean(measureAtLaunchKey, measures);
}

void AppSettings::setScansLargeFilesAutomatically(bool scans)
{
    m_scansLargeFilesAutomatically = scans;
    emit scansLargeFilesAutomaticallyChanged(scans);
    m_defaults.setBoolean(largeFilesAutoKey, scans);
}

void AppSettings::setEnabled(CleanCategory category, bool enabled)
{
    QSet<CleanCategory> categories = m_enabledCategories;
    if (enabled)
        categories.insert(category);
    else
        categories.remove(category);
    setEnabledCategories(categories);
}

void AppSettings::persistEnabledCategories()
{
    QStringList rawValues;
    for (const CleanCategory category : CleanCategory::allCases()) {
        if (m_enabledCategories.contains(category))
            rawValues.append(category.rawValue());
    }
    m_defaults.setStringArray(enabledCategoriesKey, rawValues);
}

FilePath AppSettings::defaultDownloadsFolder() const
{
    if (!m_homeDirectory)
        return {};
    return StandardFolders::folder(StandardFolders::Kind::downloads, *m_homeDirectory).value_or(FilePath());
}

std::shared_ptr<const ScanServiceProtocol> AppSettings::makeScanService() const
{
    const FilePath home = m_homeDirectory.value_or(FilePath());
    const auto policy = [&] { return std::make_shared<const SafetyPolicy>(home); };
    const int installerDays = m_installerThresholdDays < 1 ? defaultInstallerDays : m_installerThresholdDays;
    const int downloadsDays = m_oldDownloadsThresholdDays < 1 ? defaultOldDownloadsDays : m_oldDownloadsThresholdDays;

    QList<std::shared_ptr<const ScanRule>> rules;
    if (isEnabled(CleanCategory::oldInstallers))
        rules.append(std::make_shared<const OldInstallerRule>(defaultDownloadsFolder(), installerDays, policy()));
    if (isEnabled(CleanCategory::oldDownloads))
        rules.append(std::make_shared<const OldDownloadsRule>(defaultDownloadsFolder(), downloadsDays, policy()));
    if (isEnabled(CleanCategory::heavyFiles))
        rules.append(std::make_shared<const HeavyFilesRule>(HeavyFilesRule::defaultSearchDirectories(m_homeDirectory),
                                                            HeavyFilesRule::defaultMinSizeBytes, policy()));
    if (isEnabled(CleanCategory::safeCache)) {
        const FilePath cacheRoot = m_homeDirectory ? m_homeDirectory->appending("Library/Caches") : FilePath();
        rules.append(std::make_shared<const SafeCacheRule>(cacheRoot, policy()));
    }
    return std::make_shared<const ScanService>(rules);
}
