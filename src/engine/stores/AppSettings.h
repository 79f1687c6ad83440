#pragma once

#include "engine/models/CleanCategory.h"
#include "engine/scan/ScanServiceProtocol.h"
#include "platform/FilePath.h"
#include "platform/Preferences.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The user's five settings, kept in the preferences and written at every
// change, and the factory of the cleanup scan service built from them. The
// stored category lists keep the names of categories this version does not
// know (a newer one wrote them) in their places, and are joined name by
// name with another running copy's (CategoryLists).
// Lives on the main thread.
class AppSettings : public QObject {
    Q_OBJECT

public:
    static inline const QString oldDownloadsDaysKey =
        QStringLiteral("com.solvantrek.kuvro.settings.old-downloads-days");
    static inline const QString installerDaysKey = QStringLiteral("com.solvantrek.kuvro.settings.installer-days");
    static inline const QString enabledCategoriesKey =
        QStringLiteral("com.solvantrek.kuvro.settings.enabled-categories");
    // Stored beside the enabled list: every category there was when that
    // list was written, so a category added since is on (absent: the four
    // categories there were before this list was stored).
    static inline const QString knownCategoriesKey = QStringLiteral("com.solvantrek.kuvro.settings.known-categories");
    static inline const QString measureAtLaunchKey = QStringLiteral("com.solvantrek.kuvro.settings.measure-at-launch");
    static inline const QString largeFilesAutoKey = QStringLiteral("com.solvantrek.kuvro.settings.large-files-auto");

    static constexpr int defaultOldDownloadsDays = 30;
    static constexpr int defaultInstallerDays = 7;

    // The threshold choices the settings window offers (other values are allowed).
    static const QList<int>& oldDownloadsChoices();
    static const QList<int>& installerChoices();

    // Reads the stored values; writes nothing (tells `defaults` how the
    // category lists are joined with another copy's). `homeDirectory` is the folder
    // the scan rules and their safety policy work in.
    explicit AppSettings(Preferences& defaults, std::optional<FilePath> homeDirectory, QObject* parent = nullptr);
    // The same for the user's home folder.
    explicit AppSettings(Preferences& defaults, QObject* parent = nullptr);

    int oldDownloadsThresholdDays() const { return oldDownloadsThresholdDays_; }
    int installerThresholdDays() const { return installerThresholdDays_; }
    const QSet<CleanCategory>& enabledCategories() const { return enabledCategories_; }
    bool measuresStorageAtLaunch() const { return measuresStorageAtLaunch_; }
    bool scansLargeFilesAutomatically() const { return scansLargeFilesAutomatically_; }

    // Each setter signals the change and then writes the value, every time,
    // also when it is unchanged.
    void setOldDownloadsThresholdDays(int days);
    void setInstallerThresholdDays(int days);
    void setEnabledCategories(const QSet<CleanCategory>& categories);
    void setMeasuresStorageAtLaunch(bool measures);
    void setScansLargeFilesAutomatically(bool scans);

    bool isEnabled(CleanCategory category) const { return enabledCategories_.contains(category); }
    // Adds or removes one category, signals and writes the set once.
    void setEnabled(CleanCategory category, bool enabled);

    // A new scan service with the enabled categories' rules in category
    // order, built from the current values. A threshold below 1 counts as
    // its default.
    std::shared_ptr<const ScanServiceProtocol> makeScanService() const;

    // The folder the two age rules search: the user's Downloads folder
    // (empty without a home folder, or when that folder resolves to home
    // itself or outside it: the rules then walk nothing).
    FilePath defaultDownloadsFolder() const;

signals:
    void oldDownloadsThresholdDaysChanged(int days);
    void installerThresholdDaysChanged(int days);
    void enabledCategoriesChanged();
    void measuresStorageAtLaunchChanged(bool measures);
    void scansLargeFilesAutomaticallyChanged(bool scans);

private:
    void persistEnabledCategories();

    Preferences& preferenceStore;
    std::optional<FilePath> homeFolder;
    int oldDownloadsThresholdDays_;
    int installerThresholdDays_;
    QSet<CleanCategory> enabledCategories_;
    bool measuresStorageAtLaunch_;
    bool scansLargeFilesAutomatically_;
    // The two category lists as last read or written, with the names this
    // version does not know.
    QStringList storedEnabledCategories;
    QStringList storedKnownCategories;
};
