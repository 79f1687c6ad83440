#pragma once

#include "screens/apps/AppsSort.h"
#include "screens/common/EmptyStateContent.h"
#include "screens/common/HeaderButton.h"
#include "screens/common/MetricTile.h"

#include "measurement/InstalledApp.h"
#include "design/KVTrashConfirmSheet.h"
#include "measurement/InstalledAppsStore.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <array>
#include <optional>
#include <utility>

// The figures and texts of the Apps screen, its rows and its detail sheet,
// derived from the store's values and the screen's search and order. Every
// figure looks at the whole list, never at the filtered one. Pure: the clock,
// the home folder and the locale are passed in.
namespace AppsRules {

using Phase = InstalledAppsStore::Phase;

// Known sizes added up; an application not yet measured counts nothing.
qint64 totalBytes(const QList<InstalledApp>& apps);
// The largest known size, 0 while none is known.
qint64 largestBytes(const QList<InstalledApp>& apps);
// The first application in list order with the largest known size (0 counts
// as known); none while no size is known.
std::optional<InstalledApp> largestApp(const QList<InstalledApp>& apps);
// Applications opened strictly within the 2,592,000 seconds before `now`.
qsizetype recentCount(const QList<InstalledApp>& apps, const QDateTime& now);
bool hasLastOpenedData(const QList<InstalledApp>& apps);

// `query` without the blanks and tabs at its ends (line breaks stay).
QString trimmedQuery(const QString& query);
// The rows in display order: the applications whose name contains the
// trimmed query (any case), in the order `sort` gives; stable, so equal keys
// keep the list's (name) order.
QList<InstalledApp> visibleApps(const QList<InstalledApp>& apps, const QString& query, AppsSort sort);
// The positions in `apps` of visibleApps(), in display order.
QList<qsizetype> visiblePositions(const QList<InstalledApp>& apps, const QString& query, AppsSort sort);
// The chips offered: "Recently used" only when some application has a date.
QList<AppsSort> sortChoices(bool hasLastOpenedData);

// "application" for 1, else "applications".
QString applicationNoun(qsizetype count);
QString summaryText(const Phase& phase, const QList<InstalledApp>& apps);
// "Refresh", secondary, disabled while sizes are measured.
HeaderButton refreshButton(const Phase& phase);
bool showsMeasuringPill(const Phase& phase);

// Applications, Total size, Largest, and the last-opened tile.
std::array<MetricTile, 4> tiles(const QList<InstalledApp>& apps, const QDateTime& now);

// What the panel shows.
enum class ListState { rows, noMatch, skeleton, nothingFound };
ListState listState(const Phase& phase, qsizetype appCount, qsizetype visibleCount);
// The texts of noMatch (with the query exactly as typed) and nothingFound.
EmptyStateContent emptyContent(ListState state, const QString& query, qsizetype appCount);

// The row: "Version 2.1 · ~/Applications", with the last use between them
// when `showsLastOpened`.
QString rowSubtitle(const InstalledApp& app, bool showsLastOpened, const QDateTime& now,
                    const std::optional<FilePath>& home);
// "Measuring…" until measured, else the size.
QString sizeText(const InstalledApp& app);
// The bar's share of the largest size: 0 when no size is known.
double barFraction(const InstalledApp& app, qint64 largestBytes);
QString rowAccessibilityLabel(const InstalledApp& app, bool showsLastOpened, const QDateTime& now,
                              const std::optional<FilePath>& home);

// The facts of the detail sheet, label and value, in order; "Bundle ID" only
// when the application has one.
QList<std::pair<QString, QString>> detailRows(const InstalledApp& app, const std::optional<FilePath>& home,
                                              const QLocale& locale = QLocale());

// The uninstall confirmation.
QString uninstallTitle(const InstalledApp& app);
QString uninstallMessage();
QString uninstallNote(const InstalledApp& app);
QString uninstallButtonTitle();
KVTrashConfirmSheet::Line uninstallLine(const InstalledApp& app, const std::optional<FilePath>& home);

// The notices after an uninstall.
QString movedTitle(const InstalledApp& app);
QString movedLine(const InstalledApp& app);
QString failureTitle();

} // namespace AppsRules
