// The figures and texts of the Apps screen, its rows and its detail sheet.
#include "screens/apps/AppsRules.h"
#include "screens/apps/AppsSort.h"

#include "design/KVColor.h"

#include "CaseChecks.h"

#include <gtest/gtest.h>

namespace {

using namespace AppsRules;

// Paths below this folder are written with "~", so "/home/ann/Applications" appears as
// "~/Applications" in the expected texts.
const FilePath home("/home/ann");
// A fixed moment passed to the rules as their present, which keeps the 30-day window and words
// such as "yesterday" independent of the day the tests run.
const QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(15, 0), Qt::LocalTime);

// Builds an application whose path follows from folder and name. An omitted size means not
// measured yet, which the rules treat differently from a size of 0, and an omitted date means
// there is no record of it being opened.
InstalledApp app(const QString& name, std::optional<qint64> size = std::nullopt,
                 std::optional<QDateTime> opened = std::nullopt, const QByteArray& folder = "/Applications")
{
    InstalledApp a;
    a.id_ = FilePath(folder + "/" + name.toUtf8() + ".app");
    a.name = name;
    a.sizeBytes = size;
    a.lastOpenedAt = opened;
    return a;
}

// Reduces a list to its names in order, so that filtering and sorting can be checked with one
// comparison.
QStringList names(const QList<InstalledApp>& apps)
{
    QStringList result;
    for (const InstalledApp& a : apps)
        result << a.name;
    return result;
}

TEST(AppsSortTest, CasesTitlesAndRawValues)
{
    EXPECT_EQ(AppsSort::allCases().mid(0, 3),
              (QList<AppsSort>{AppsSort::all, AppsSort::largest, AppsSort::recentlyUsed}));
    EXPECT_EQ(AppsSort(AppsSort::all).title(), "All");
    EXPECT_EQ(AppsSort(AppsSort::largest).title(), "Largest");
    EXPECT_EQ(AppsSort(AppsSort::recentlyUsed).title(), "Recently used");
    CaseChecks::expectEveryCaseRoundTrips<AppsSort>();
    EXPECT_EQ(AppsSort::fromRawValue(2), AppsSort::recentlyUsed);
    // Raw values run from 0 to caseCount - 1. The first value past the end and a negative one both
    // give no result, rather than being moved to the nearest case.
    EXPECT_FALSE(AppsSort::fromRawValue(AppsSort::caseCount));
    EXPECT_FALSE(AppsSort::fromRawValue(-1));
}

TEST(AppsRulesTest, FiguresLookAtKnownSizesOnly)
{
    const QList<InstalledApp> apps = {app("Alpha", 10), app("Beta"), app("Gamma", 30), app("Delta", 30),
                                      app("Zero", 0)};
    // 10 + 30 + 30 + 0 = 70. Beta has no size and adds nothing.
    EXPECT_EQ(totalBytes(apps), 70);
    EXPECT_EQ(largestBytes(apps), 30);
    ASSERT_TRUE(largestApp(apps));
    EXPECT_EQ(largestApp(apps)->name, "Gamma"); // the earlier of two equal sizes
    // With no size known the largest figure falls back to 0, but there is no largest application
    // to name.
    EXPECT_EQ(largestBytes({app("A"), app("B")}), 0);
    EXPECT_FALSE(largestApp({app("A"), app("B")}));
    // A size of 0 counts as known, so Z is the largest here although it is no bigger than the
    // fallback.
    ASSERT_TRUE(largestApp({app("A"), app("Z", 0)}));
    EXPECT_EQ(largestApp({app("A"), app("Z", 0)})->name, "Z");
}

TEST(AppsRulesTest, RecentCountUsesAStrictThirtyDayWindow)
{
    // 30 days are 30 * 86,400 = 2,592,000 seconds. "Exact" lies right on that edge and is left
    // out, "Inside" is one second younger and counts, and so does "Now". "Undated" can't count,
    // which makes 2.
    const QList<InstalledApp> apps = {app("Exact", 1, now.addSecs(-2'592'000)),
                                      app("Inside", 1, now.addSecs(-2'591'999)), app("Now", 1, now), app("Undated", 1)};
    EXPECT_EQ(recentCount(apps, now), 2);
    // One dated application is enough for the whole list to count as having dates.
    EXPECT_TRUE(hasLastOpenedData(apps));
    EXPECT_FALSE(hasLastOpenedData({app("Undated")}));
}

TEST(AppsRulesTest, SearchTrimsBlanksAndIgnoresCase)
{
    const QList<InstalledApp> apps = {app("Firefox"), app("GIMP"), app("Inkscape"), app("LibreOffice")};
    struct Case {
        QString query;
        QStringList expected;
    };
    // The query is trimmed at both ends and then looked for anywhere in the name, whatever the
    // case. The no-break space and the em space count as blanks too. A query of nothing but blanks
    // leaves an empty string, which matches each name.
    const Case cases[] = {
        {"", {"Firefox", "GIMP", "Inkscape", "LibreOffice"}},
        {"   \t ", {"Firefox", "GIMP", "Inkscape", "LibreOffice"}},
        {"  gim ", {"GIMP"}},
        {QString::fromUtf8("\u00A0ink\u2003"), {"Inkscape"}},
        {"OFFICE", {"LibreOffice"}},
        {"i", {"Firefox", "GIMP", "Inkscape", "LibreOffice"}},
        {"f", {"Firefox", "LibreOffice"}},
        {"fire\n", {}}, // a line break is not trimmed
        {"zz", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(visibleApps(apps, c.query, AppsSort::all)), c.expected) << c.query.toStdString();
}

TEST(AppsRulesTest, OrdersAreStableAndPutUnknownsLast)
{
    // The list holds a tie and a gap for each order. By size, F (9) leads, B and D (both 5) keep
    // their given order, C (0) follows as the smallest known size, and A and E come last without
    // one. By date, A and D tie at one day, C follows at 40 days, and B, E and F have no date and
    // keep their order at the end.
    const QList<InstalledApp> apps = {app("A", std::nullopt, now.addDays(-1)),
                                      app("B", 5),
                                      app("C", 0, now.addDays(-40)),
                                      app("D", 5, now.addDays(-1)),
                                      app("E"),
                                      app("F", 9)};
    EXPECT_EQ(names(visibleApps(apps, "", AppsSort::all)), (QStringList{"A", "B", "C", "D", "E", "F"}));
    EXPECT_EQ(names(visibleApps(apps, "", AppsSort::largest)), (QStringList{"F", "B", "D", "C", "A", "E"}));
    EXPECT_EQ(names(visibleApps(apps, "", AppsSort::recentlyUsed)), (QStringList{"A", "D", "C", "B", "E", "F"}));
}

TEST(AppsRulesTest, SortChipsOfferRecentlyUsedOnlyWithDates)
{
    // Without dates the order by last use would have nothing to sort by, so its chip is left out.
    // With dates the choices are the full list of cases.
    EXPECT_EQ(sortChoices(false), (QList<AppsSort>{AppsSort::all, AppsSort::largest}));
    EXPECT_EQ(sortChoices(true), AppsSort::allCases());
}

TEST(AppsRulesTest, SummaryAndRefreshFollowThePhase)
{
    QList<InstalledApp> forty;
    // The first three of the forty have 1 MB each, which gives the "3 MB measured so far" and "3
    // of 40 sized" expected below.
    for (int i = 0; i < 40; ++i)
        forty << app(QString("App%1").arg(i), i < 3 ? std::optional<qint64>(1'000'000) : std::nullopt);
    struct Case {
        Phase phase;
        QList<InstalledApp> apps;
        QString summary;
        bool refreshEnabled;
        bool pill;
    };
    // One application takes the singular. An application without a size adds 0 B to the total, and
    // the words "measured so far" appear just while measuring.
    const Case cases[] = {
        {InstalledAppsStore::Idle{}, {}, "Installed applications and how much space they take.", true, false},
        {InstalledAppsStore::Ready{}, {}, QString::fromUtf8("0 applications \u00B7 0 B"), true, false},
        {InstalledAppsStore::Ready{}, {app("Solo")}, QString::fromUtf8("1 application \u00B7 0 B"), true, false},
        {InstalledAppsStore::Measuring{3, 40}, forty,
         QString::fromUtf8("40 applications \u00B7 3 MB measured so far \u00B7 3 of 40 sized"), false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(summaryText(c.phase, c.apps), c.summary);
        // The title and the tooltip stay the same in each phase. What changes is whether the
        // button can be pressed: not while measuring, when the pill is shown instead.
        EXPECT_EQ(refreshButton(c.phase),
                  (HeaderButton{"Refresh", false, c.refreshEnabled, "Read the Applications folders again (Ctrl+R)"}));
        EXPECT_EQ(showsMeasuringPill(c.phase), c.pill);
    }
}

TEST(AppsRulesTest, FourTiles)
{
    struct Case {
        const char* name;
        QList<InstalledApp> apps;
        std::array<MetricTile, 4> expected;
    };
    // The expected tiles are put together from shared pieces, so each case below spells out just
    // the tiles that differ from these.
    const MetricTile emptyCount{
        "Applications", "app", "0", std::nullopt, KVColor::textPrimary, QString("In /Applications and ~/Applications")};
    const MetricTile zeroSize{"Total size", "internaldrive", "0", QString("GB"), KVColor::categoryApplications,
                              std::nullopt};
    // Used for an empty list as well as for one with no sizes yet: in both there is no largest
    // application, and the caption reads "Measuring…".
    const MetricTile noLargest{"Largest",    "arrow.up.right",     QString::fromUtf8("\u2014"),
                               std::nullopt, KVColor::textPrimary, QString::fromUtf8("Measuring\u2026")};
    const MetricTile noDates{"Last opened",
                             "clock",
                             QString::fromUtf8("\u2014"),
                             std::nullopt,
                             KVColor::textPrimary,
                             QString("This system doesn't record when apps were last opened."),
                             2};
    MetricTile twoCount = emptyCount;
    twoCount.value = "2";
    // The fourth tile depends on the dates. An empty list counts "0 of 0", a list without any date
    // gets the explanation instead, and a list with one date or more is counted: A, opened 2 days
    // ago, is inside the window and B, at 90 days, is not, so "1 of 2". The total keeps its unit
    // in a separate field, while the largest size has number and unit in one string.
    const Case cases[] = {
        {"empty",
         {},
         {emptyCount, zeroSize, noLargest,
          MetricTile{"Opened in the last 30 days", "clock", "0", QString("of 0"), KVColor::textPrimary, std::nullopt}}},
        {"undated",
         {app("A", 2'500'000'000), app("B")},
         {twoCount,
          MetricTile{"Total size", "internaldrive", "2.5", QString("GB"), KVColor::categoryApplications, std::nullopt},
          MetricTile{"Largest", "arrow.up.right", "2.5 GB", std::nullopt, KVColor::textPrimary, QString("A")},
          noDates}},
        {"dated",
         {app("A", std::nullopt, now.addDays(-2)), app("B", std::nullopt, now.addDays(-90))},
         {twoCount, zeroSize, noLargest,
          MetricTile{"Opened in the last 30 days", "clock", "1", QString("of 2"), KVColor::textPrimary, std::nullopt}}},
    };
    for (const Case& c : cases) {
        const auto tiles = AppsRules::tiles(c.apps, now);
        // Names the case and counts tiles from 1 in the failure text, since the loop runs through
        // three lists of four tiles.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(tiles[i], c.expected[i]) << c.name << " tile " << i + 1;
    }
}

TEST(AppsRulesTest, ListStates)
{
    // The two numbers are how many applications there are and how many are left after the search.
    // With 3 and 0 the search is to blame and the state is noMatch; with 0 and 0 it depends on the
    // phase whether a listing is still awaited or nothing was found.
    EXPECT_EQ(listState(InstalledAppsStore::Idle{}, 0, 0), ListState::skeleton);
    EXPECT_EQ(listState(InstalledAppsStore::Ready{}, 0, 0), ListState::nothingFound);
    EXPECT_EQ(listState(InstalledAppsStore::Measuring{0, 3}, 3, 0), ListState::noMatch);
    EXPECT_EQ(listState(InstalledAppsStore::Measuring{0, 3}, 3, 1), ListState::rows);

    const EmptyStateContent noMatch = emptyContent(ListState::noMatch, "  xy ", 12);
    // The title quotes the query as typed, blanks included, although the search itself trims them.
    EXPECT_EQ(noMatch.title, QString::fromUtf8("No apps match \u201C  xy \u201D"));
    EXPECT_EQ(noMatch.message, "Try a shorter name, or clear the search to see all 12 apps.");
    EXPECT_EQ(noMatch.actionTitle, QString("Clear search"));
    const EmptyStateContent none = emptyContent(ListState::nothingFound, "", 0);
    EXPECT_EQ(none.title, "No applications found");
    EXPECT_EQ(none.message, "Kuvro looks in /Applications and ~/Applications.");
    // There is no search to clear in this state, so no action is offered.
    EXPECT_EQ(none.actionTitle, std::nullopt);
}

TEST(AppsRulesTest, RowTexts)
{
    InstalledApp versioned = app("Editor", std::nullopt, std::nullopt, "/home/ann/Applications");
    versioned.version = "2.1";
    const InstalledApp plain = app("Plain", 0);
    const InstalledApp opened = app("Opened", 10, now.addDays(-1));
    struct Case {
        InstalledApp app;
        bool showsLastOpened;
        QString subtitle;
    };
    // The subtitle joins version, last use and folder with a middle dot and drops parts that are
    // missing. A missing version leaves no trace, but a missing date is spelled out as soon as the
    // list shows dates at all.
    const Case cases[] = {
        {versioned, false, QString::fromUtf8("Version 2.1 \u00B7 ~/Applications")},
        {versioned, true, QString::fromUtf8("Version 2.1 \u00B7 No record of being opened \u00B7 ~/Applications")},
        {plain, false, "/Applications"},
        {opened, true, QString::fromUtf8("Opened yesterday \u00B7 /Applications")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowSubtitle(c.app, c.showsLastOpened, now, home), c.subtitle);

    // No size reads as "Measuring…", a size of 0 as "0 B". The two must not be confused, since an
    // empty application is fully measured.
    EXPECT_EQ(sizeText(versioned), QString::fromUtf8("Measuring\u2026"));
    EXPECT_EQ(sizeText(plain), "0 B");
    // The spoken label is name, size and the same subtitle as in the row. The size is put in
    // words, so 10 becomes "10 bytes", and a missing one is said to be not measured yet.
    EXPECT_EQ(rowAccessibilityLabel(versioned, false, now, home),
              QString::fromUtf8("Editor, size not measured yet, Version 2.1 \u00B7 ~/Applications"));
    EXPECT_EQ(rowAccessibilityLabel(opened, false, now, home), "Opened, 10 bytes, /Applications");
}

TEST(AppsRulesTest, BarFractions)
{
    // The second argument is the largest size in the list. It is 0 when nothing is measured, and
    // the result is then 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(barFraction(app("A", 100), 0), 0);
    EXPECT_DOUBLE_EQ(barFraction(app("A", 100), 100), 1);
    EXPECT_DOUBLE_EQ(barFraction(app("A", 50), 100), 0.5);
    // An unknown size gives an empty bar, just like a size of 0.
    EXPECT_DOUBLE_EQ(barFraction(app("A"), 100), 0);
    EXPECT_DOUBLE_EQ(barFraction(app("A", 0), 100), 0);
}

TEST(AppsRulesTest, DetailRows)
{
    InstalledApp bare = app("Bare", std::nullopt, std::nullopt, "/home/ann/Applications");
    using Rows = QList<std::pair<QString, QString>>;
    // Missing values get a placeholder, with one exception: the bundle identifier has no row at
    // all when there is none, so this list has four rows and the full one below has five.
    EXPECT_EQ(detailRows(bare, home), (Rows{{"Version", "Unknown"},
                                            {"Size", QString::fromUtf8("Measuring\u2026")},
                                            {"Location", "~/Applications/Bare.app"},
                                            {"Last opened", "No record"}}));
    InstalledApp full = app("Full", 123'000'000);
    full.version = "1.0";
    full.bundleIdentifier = "org.example.full";
    full.lastOpenedAt = QDateTime(QDate(2026, 3, 9), QTime(8, 5), Qt::LocalTime);
    // The locale is passed in so that the time is written the same way on each machine, whatever
    // the system's language.
    const Rows rows = detailRows(full, home, QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[1], (std::pair<QString, QString>{"Size", "123 MB"}));
    EXPECT_EQ(rows[2], (std::pair<QString, QString>{"Location", "/Applications/Full.app"}));
    EXPECT_EQ(rows[3].first, "Last opened");
    // Looks for the time alone, so the check doesn't depend on how the locale writes the rest of
    // the date.
    EXPECT_TRUE(rows[3].second.contains("8:05")) << rows[3].second.toStdString();
    EXPECT_EQ(rows[4], (std::pair<QString, QString>{"Bundle ID", "org.example.full"}));
}

TEST(AppsRulesTest, UninstallTexts)
{
    const InstalledApp editor = app("Editor", std::nullopt, std::nullopt, "/home/ann/Applications");
    EXPECT_EQ(uninstallTitle(editor), "Move Editor to the Trash?");
    EXPECT_EQ(uninstallNote(editor), "Quit Editor first if it is running. You can restore it from the Trash.");
    EXPECT_EQ(uninstallMessage(), "Only the app bundle moves. Settings and support files in your home folder stay in "
                                  "place; Kuvro doesn't remove those until it can identify them reliably.");
    // A size that isn't known is handed to the confirmation as 0, and the location is the
    // containing folder, not the path of the application itself.
    EXPECT_EQ(uninstallLine(editor, home),
              (KVTrashConfirmSheet::Line{editor.id_, "Editor.app", QString("~/Applications"), 0}));
    EXPECT_EQ(movedTitle(editor), "Editor moved to the Trash");
    // The notice sums known sizes in the same way, so an application moved before it was measured
    // reads as 0 B.
    EXPECT_EQ(movedLine(editor), "0 B will be freed once you empty the Trash.");
    EXPECT_EQ(failureTitle(), "The app couldn't be moved");
}

} // namespace
