/*
 * Turns the installed applications into the screen's figures, order and wording, with free
 * functions that keep no state. visiblePositions filters and sorts, and visibleApps copies the
 * applications found at those positions. largestApp stands behind both largestBytes and the
 * Largest tile, while rowSubtitle and sizeText are reused by the longer texts. An application's
 * size is optional throughout: sums and bars count a missing one as 0, and sorting by size puts it
 * last.
 */
#include "AppsRules.h"

#include "screens/common/TrashNotices.h"

#include "design/KVColor.h"
#include "engine/util/ByteFormatter.h"
#include "engine/util/DateHelpers.h"
#include "engine/util/PathFormatter.h"
#include "engine/util/SaturatingMath.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace AppsRules {

namespace {

const QString separator = QStringLiteral(" \u00B7 ");
// 30 days of 86,400 seconds, the span the last-opened tile names in its title.
constexpr qint64 recentWindowSeconds = 2'592'000;

// Blanks and tabs: the characters trimmed from a search, line breaks excluded.
bool isBlank(QChar ch)
{
    // A tab is a control character in Unicode, not a space separator, so it is tested on its own.
    // The category also takes in the no-break space; a line feed meets neither test.
    return ch == QLatin1Char('\t') || ch.category() == QChar::Separator_Space;
}

} // namespace

qint64 totalBytes(const QList<InstalledApp>& apps)
{
    // Summed through SaturatingMath rather than with +, because overflow of a signed integer is
    // undefined.
    qint64 total = 0;
    for (const InstalledApp& app : apps)
        total = SaturatingMath::add(total, app.sizeBytes.value_or(0));
    return total;
}

qint64 largestBytes(const QList<InstalledApp>& apps)
{
    const std::optional<InstalledApp> largest = largestApp(apps);
    // largestApp returns only an application whose size is known, so sizeBytes can be read here
    // without a test of its own.
    return largest ? *largest->sizeBytes : 0;
}

std::optional<InstalledApp> largestApp(const QList<InstalledApp>& apps)
{
    // Points into `apps`, so candidates are compared without copying; only the winner is copied,
    // on return.
    const InstalledApp* largest = nullptr;
    for (const InstalledApp& app : apps) {
        // Strictly greater keeps the first of equals: of the sizes 5, 9, 9 the second entry wins.
        // A known 0 is still taken while nothing has been chosen.
        if (app.sizeBytes && (!largest || *app.sizeBytes > *largest->sizeBytes))
            largest = &app;
    }
    return largest ? std::optional<InstalledApp>(*largest) : std::nullopt;
}

qsizetype recentCount(const QList<InstalledApp>& apps, const QDateTime& now)
{
    const QDateTime cutoff = now.addSecs(-recentWindowSeconds);
    return std::count_if(apps.cbegin(), apps.cend(),
                         [&](const InstalledApp& app) { return app.lastOpenedAt && *app.lastOpenedAt > cutoff; });
}

// One dated application is enough. An empty list gives false, which is why tiles() tests for that
// case separately.
bool hasLastOpenedData(const QList<InstalledApp>& apps)
{
    return std::any_of(apps.cbegin(), apps.cend(),
                       [](const InstalledApp& app) { return app.lastOpenedAt.has_value(); });
}

QString trimmedQuery(const QString& query)
{
    // Both ends move inwards and never cross. For two spaces, "ab" and a tab, start stops at 2 and
    // end at 4, which leaves "ab"; for blanks alone start meets end and the result is empty.
    qsizetype start = 0;
    qsizetype end = query.size();
    while (start < end && isBlank(query.at(start)))
        ++start;
    while (end > start && isBlank(query.at(end - 1)))
        --end;
    return query.mid(start, end - start);
}

QList<InstalledApp> visibleApps(const QList<InstalledApp>& apps, const QString& query, AppsSort sort)
{
    const QString text = trimmedQuery(query);
    if (text.isEmpty() && sort == AppsSort::all)
        return apps; // shares the list
    QList<InstalledApp> shown;
    // Passes the query as typed, since visiblePositions trims it again itself. Taking the
    // positions from there keeps the two functions in the same order.
    const QList<qsizetype> positions = visiblePositions(apps, query, sort);
    shown.reserve(positions.size());
    for (const qsizetype position : positions)
        shown.append(apps.at(position));
    return shown;
}

// Filters first, in list order, then reorders the surviving positions. An empty trimmed query lets
// every application through. The result indexes this very list, so it must not be used with a list
// that has changed since.
QList<qsizetype> visiblePositions(const QList<InstalledApp>& apps, const QString& query, AppsSort sort)
{
    const QString text = trimmedQuery(query);
    QList<qsizetype> shown;
    shown.reserve(apps.size());
    for (qsizetype i = 0; i < apps.size(); ++i) {
        if (text.isEmpty() || apps.at(i).name.contains(text, Qt::CaseInsensitive))
            shown.append(i);
    }
    // The positions are sorted, never the applications: a sort moves numbers.
    switch (sort.value()) {
    case AppsSort::all:
        break;
    case AppsSort::largest: {
        // Each key is read once into a pair, so the comparisons need not look the applications up
        // again. An unmeasured one gets -1, below a measured 0: sizes 5, none, 0, 9 at positions 0
        // to 3 come out as 3, 0, 2, 1.
        std::vector<std::pair<qint64, qsizetype>> keyed;
        keyed.reserve(size_t(shown.size()));
        for (const qsizetype position : std::as_const(shown))
            keyed.emplace_back(apps.at(position).sizeBytes.value_or(-1), position);
        // Only the sizes are compared, and the stable sort leaves equal ones in list order.
        // Comparing whole pairs with > would put the higher position first among equals.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t i = 0; i < keyed.size(); ++i)
            shown[qsizetype(i)] = keyed[i].second;
        break;
    }
    case AppsSort::recentlyUsed: {
        // Opened most recently first, those never opened last.
        std::vector<std::pair<qint64, qsizetype>> keyed;
        keyed.reserve(size_t(shown.size()));
        for (const qsizetype position : std::as_const(shown)) {
            const std::optional<QDateTime>& opened = apps.at(position).lastOpenedAt;
            // The lowest qint64 stands for "never opened". 0 would not do: it is the start of
            // 1970, and earlier dates are negative.
            keyed.emplace_back(opened ? opened->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(), position);
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t i = 0; i < keyed.size(); ++i)
            shown[qsizetype(i)] = keyed[i].second;
        break;
    }
    }
    return shown;
}

// With no date at all, every key of the recently used order would be equal and the list would look
// the same as under "All", so that choice is left out.
QList<AppsSort> sortChoices(bool hasLastOpenedData)
{
    if (hasLastOpenedData)
        return AppsSort::allCases();
    return {AppsSort::all, AppsSort::largest};
}

QString applicationNoun(qsizetype count)
{
    return count == 1 ? QStringLiteral("application") : QStringLiteral("applications");
}

QString summaryText(const Phase& phase, const QList<InstalledApp>& apps)
{
    // Idle answers before anything is counted, so the list is not described until a read has
    // begun.
    if (std::holds_alternative<InstalledAppsStore::Idle>(phase))
        return QStringLiteral("Installed applications and how much space they take.");
    QString text = QString::number(apps.size()) + QLatin1Char(' ') + applicationNoun(apps.size()) + separator
                   + ByteFormatter::format(totalBytes(apps));
    // Adds progress to the count and total, ending for example in "4 of 12 sized". Both numbers
    // come from the phase, not from counting sizes in `apps`.
    if (const auto* measuring = std::get_if<InstalledAppsStore::Measuring>(&phase)) {
        text += QStringLiteral(" measured so far") + separator + QString::number(measuring->done)
                + QStringLiteral(" of ") + QString::number(measuring->total) + QStringLiteral(" sized");
    }
    return text;
}

HeaderButton refreshButton(const Phase& phase)
{
    // Enabled exactly when the measuring pill is hidden, as both follow one test.
    return {QStringLiteral("Refresh"), false, !showsMeasuringPill(phase),
            QStringLiteral("Read the Applications folders again (Ctrl+R)")};
}

bool showsMeasuringPill(const Phase& phase)
{
    return std::holds_alternative<InstalledAppsStore::Measuring>(phase);
}

std::array<MetricTile, 4> tiles(const QList<InstalledApp>& apps, const QDateTime& now)
{
    const ByteFormatter::Parts total = ByteFormatter::headlineParts(totalBytes(apps));
    const std::optional<InstalledApp> largest = largestApp(apps);

    MetricTile count{QStringLiteral("Applications"), QStringLiteral("app"),
                     QString::number(apps.size()),   std::nullopt,
                     KVColor::textPrimary,           QStringLiteral("In /Applications and ~/Applications")};
    MetricTile size{QStringLiteral("Total size"),
                    QStringLiteral("internaldrive"),
                    total.value,
                    total.unit,
                    KVColor::categoryApplications,
                    std::nullopt};
    // While no size is known, a dash takes the place of the figure and the caption says why;
    // `largest` is read only when it holds an application.
    MetricTile biggest{QStringLiteral("Largest"),
                       QStringLiteral("arrow.up.right"),
                       largest ? ByteFormatter::format(*largest->sizeBytes) : QStringLiteral("\u2014"),
                       std::nullopt,
                       KVColor::textPrimary,
                       largest ? largest->name : QStringLiteral("Measuring\u2026")};
    MetricTile opened{QStringLiteral("Last opened"),
                      QStringLiteral("clock"),
                      QStringLiteral("\u2014"),
                      std::nullopt,
                      KVColor::textPrimary,
                      QStringLiteral("This system doesn't record when apps were last opened."),
                      2};
    // The sentence about missing records needs at least one application to be true of. An empty
    // list therefore gets the counting tile, which reads 0 of 0.
    if (hasLastOpenedData(apps) || apps.isEmpty()) {
        opened = {QStringLiteral("Opened in the last 30 days"),
                  QStringLiteral("clock"),
                  QString::number(recentCount(apps, now)),
                  QStringLiteral("of ") + QString::number(apps.size()),
                  KVColor::textPrimary,
                  std::nullopt};
    }
    return {count, size, biggest, opened};
}

// The order of the tests matters. A visible row wins in any phase, and applications without a
// visible row mean the search hid them all, so 12 applications with 0 visible is noMatch even
// while measuring. Only an empty list depends on the phase: skeleton when idle, nothingFound
// otherwise.
ListState listState(const Phase& phase, qsizetype appCount, qsizetype visibleCount)
{
    if (visibleCount > 0)
        return ListState::rows;
    if (appCount > 0)
        return ListState::noMatch;
    if (std::holds_alternative<InstalledAppsStore::Idle>(phase))
        return ListState::skeleton;
    return ListState::nothingFound;
}

// `appCount` is the size of the whole list, because that is what clearing the search brings back.
// The states rows and skeleton have no texts and get default content.
EmptyStateContent emptyContent(ListState state, const QString& query, qsizetype appCount)
{
    if (state == ListState::noMatch) {
        return {QStringLiteral("magnifyingglass"), KVColor::textSecondary,
                QStringLiteral("No apps match \u201C") + query + QStringLiteral("\u201D"),
                QStringLiteral("Try a shorter name, or clear the search to see all ") + QString::number(appCount)
                    + QStringLiteral(" apps."),
                QStringLiteral("Clear search")};
    }
    if (state == ListState::nothingFound) {
        return {QStringLiteral("app"), KVColor::textSecondary, QStringLiteral("No applications found"),
                QStringLiteral("Kuvro looks in /Applications and ~/Applications."), std::nullopt};
    }
    return {};
}

QString rowSubtitle(const InstalledApp& app, bool showsLastOpened, const QDateTime& now,
                    const std::optional<FilePath>& home)
{
    // The parts are collected before joining, so a missing version leaves no stray separator. The
    // folder is always added, which means the subtitle has at least one part.
    QStringList parts;
    if (app.version)
        parts << QStringLiteral("Version ") + *app.version;
    if (showsLastOpened) {
        parts << (app.lastOpenedAt
                      ? QStringLiteral("Opened ") + DateHelpers::relativeAgeDescription(*app.lastOpenedAt, now)
                      : QStringLiteral("No record of being opened"));
    }
    parts << PathFormatter::abbreviatedParent(app.id_, home);
    return parts.join(separator);
}

QString sizeText(const InstalledApp& app)
{
    return app.sizeBytes ? ByteFormatter::format(*app.sizeBytes) : QStringLiteral("Measuring\u2026");
}

double barFraction(const InstalledApp& app, qint64 largestBytes)
{
    // Covers both no known size and known sizes of 0, and so avoids dividing by zero. Otherwise 50
    // of 200 gives 0.25. The share stays within 1 as long as `largestBytes` was taken from a list
    // holding this application at its present size.
    if (largestBytes < 1)
        return 0;
    return static_cast<double>(app.sizeBytes.value_or(0)) / static_cast<double>(largestBytes);
}

QString rowAccessibilityLabel(const InstalledApp& app, bool showsLastOpened, const QDateTime& now,
                              const std::optional<FilePath>& home)
{
    // Says in words that the size is missing, where the row's own size text is simply empty.
    const QString size =
        app.sizeBytes ? ByteFormatter::format(*app.sizeBytes) : QStringLiteral("size not measured yet");
    return QStringList{app.name, size, rowSubtitle(app, showsLastOpened, now, home)}.join(QStringLiteral(", "));
}

QList<std::pair<QString, QString>> detailRows(const InstalledApp& app, const std::optional<FilePath>& home,
                                              const QLocale& locale)
{
    QList<std::pair<QString, QString>> rows{
        {QStringLiteral("Version"), app.version.value_or(QStringLiteral("Unknown"))},
        {QStringLiteral("Size"), sizeText(app)},
        {QStringLiteral("Location"), PathFormatter::abbreviated(app.id_, home)},
        {QStringLiteral("Last opened"),
         app.lastOpenedAt ? DateHelpers::abbreviatedDateTime(*app.lastOpenedAt, locale) : QStringLiteral("No record")},
    };
    if (app.bundleIdentifier)
        rows.append({QStringLiteral("Bundle ID"), *app.bundleIdentifier});
    return rows;
}

QString uninstallTitle(const InstalledApp& app)
{
    return QStringLiteral("Move ") + app.name + QStringLiteral(" to the Trash?");
}

QString uninstallMessage()
{
    return QStringLiteral("Only the app bundle moves. Settings and support files in your home folder stay in place; "
                          "Kuvro doesn't remove those until it can identify them reliably.");
}

QString uninstallNote(const InstalledApp& app)
{
    return QStringLiteral("Quit ") + app.name
           + QStringLiteral(" first if it is running. You can restore it from the Trash.");
}

QString uninstallButtonTitle()
{
    return QStringLiteral("Move to Trash");
}

KVTrashConfirmSheet::Line uninstallLine(const InstalledApp& app, const std::optional<FilePath>& home)
{
    // Names the bundle by its file name, unlike the titles, which use app.name. An unmeasured size
    // goes in as 0.
    return {app.id_, app.id_.fileName(), PathFormatter::abbreviatedParent(app.id_, home), app.sizeBytes.value_or(0)};
}

QString movedTitle(const InstalledApp& app)
{
    return app.name + QStringLiteral(" moved to the Trash");
}

QString movedLine(const InstalledApp& app)
{
    // An application that was never measured is passed on as 0 bytes.
    return TrashNotices::freedLine(app.sizeBytes.value_or(0));
}

QString failureTitle()
{
    return QStringLiteral("The app couldn't be moved");
}

} // namespace AppsRules
