#pragma once

#include "measurement/InstalledAppsServiceProtocol.h"
#include "platform/FilePath.h"

#include <QList>
#include <functional>

// Lists the application bundles (folders named "*.app") at the top level of
// a few folders, with each one's name, identifier and version from its
// Info.plist, sorted by name; and measures one bundle's allocated size on
// request. Read-only. This system keeps no record of when an application was
// last opened, so that date is always absent.
class InstalledAppsService : public InstalledAppsServiceProtocol {
public:
    // The allocated bytes of every regular file below a bundle, hidden files
    // and package contents included; absent when stopped.
    using SizeWalk = std::function<std::optional<qint64>(const FilePath& bundle, std::stop_token stop)>;

    // The default folders of the current user's home, sized by allocatedSizeWalk().
    InstalledAppsService();
    InstalledAppsService(QList<FilePath> folders, SizeWalk sizeWalk);

    const QList<FilePath>& folders() const { return folders_; }

    std::optional<QList<InstalledApp>> discover(std::stop_token stop) const override;
    std::optional<qint64> measureSize(const InstalledApp& app, std::stop_token stop) const override;

    // The storage measurement's allocated-size walk, with two workers: what
    // every bundle is sized with.
    static SizeWalk allocatedSizeWalk();
    // The default folders for a home folder (none below home when there is none).
    static QList<FilePath> defaultFolders(const std::optional<FilePath>& home);
    // An application's record from its bundle as listed: the name, and the
    // identifier and version from its Info.plist when they are strings; no
    // size, no last-opened date.
    static InstalledApp describe(const FilePath& bundle);
    // The name shown for a bundle: its last component without the extension,
    // then without one trailing ".app".
    static QString displayName(const FilePath& bundle);
    // Sorts by name, ascending, ignoring case, in the user's collation; names
    // that compare equal keep their order.
    static void sortByName(QList<InstalledApp>& apps);

private:
    QList<FilePath> folders_;
    SizeWalk walkSize;
};
