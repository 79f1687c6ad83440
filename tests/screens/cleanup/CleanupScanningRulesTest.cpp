/*
 * Checks the plain functions that turn a scan report into what the scanning view shows: percent
 * text, bar fraction, path line, figures, tint, card status and column counts. The tests feed
 * tables of inputs through those functions and compare the results, with no widget and no event
 * loop. The tests share no data, but the first one changes the process-wide default locale and has
 * to put it back before it ends.
 */
#include "screens/cleanup/CleanupScanningRules.h"

#include "design/KVColor.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace Rules = CleanupScanningRules;
using Status = CleanupCategoryCard::Status;

// The report a scan starts from, the warm-up before any rule, a rule running
// and a finished scan, as the view shows each one.
TEST(CleanupScanningRules, ReportTable)
{
    // The expected size texts are written for US English, so the default locale is pinned before a
    // rule runs instead of being taken from the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Passing the home folder in keeps the path cases independent of the user running the test.
    // With it "/home/ann/Downloads/setup.dmg" shortens to "~/Downloads/setup.dmg", the folder
    // itself becomes "~", and "/var/cache/x" stays whole.
    const std::optional<FilePath> home = FilePath("/home/ann");
    struct Case {
        const char* name;
        std::optional<double> fraction;
        std::optional<FilePath> path;
        qsizetype items;
        qint64 bytes;
        std::optional<CleanCategory> current;
        // expected
        const char* percent;
        // The bar takes the fraction as it comes: 1.4 stays 1.4 here while the percent text for
        // the same report stops at "100%". A missing fraction gives 0.
        double bar;
        const char* pathLine;
        const char* itemsFound;
        const char* space;
        // The tint turns to the safe colour as soon as there is something to free: 1 byte is
        // enough, while 0 and -5 keep the primary text colour.
        QColor spaceTint;
        Rules::Checking checking;
    };
    // The rows are filled by position, so a field added to Case needs a value at the same place in
    // each row. Sizes count in powers of ten: 2'500'000'000 bytes read "2.5 GB".
    const Case cases[] = {
        {"starting",
         std::nullopt,
         std::nullopt,
         0,
         0,
         std::nullopt,
         "Starting",
         0,
         "Preparing…",
         "0",
         "0 B",
         KVColor::textPrimary,
         {"Preparing", "magnifyingglass"}},
        {"old downloads running",
         0.25,
         FilePath("/home/ann/Downloads/setup.dmg"),
         1234,
         2'500'000'000,
         CleanCategory::oldDownloads,
         "25%",
         0.25,
         "~/Downloads/setup.dmg",
         "1234",
         "2.5 GB",
         KVColor::safe,
         {"Old Downloads", "arrow.down.circle.fill"}},
        {"safe cache running",
         0.9,
         FilePath("/var/cache/x"),
         7,
         1,
         CleanCategory::safeCache,
         "90%",
         0.9,
         "/var/cache/x",
         "7",
         "1 byte",
         KVColor::safe,
         {"Caches", "internaldrive.fill"}},
        // The last report of a scan: every rule has run; the last one still
        // counts as checking until the results replace the view.
        {"done",
         1.0,
         std::nullopt,
         40,
         9'100'000'000,
         CleanCategory::safeCache,
         "100%",
         1.0,
         "Preparing…",
         "40",
         "9.1 GB",
         KVColor::safe,
         {"Caches", "internaldrive.fill"}},
        {"installers running",
         0.0,
         std::nullopt,
         0,
         0,
         CleanCategory::oldInstallers,
         "0%",
         0.0,
         "Preparing…",
         "0",
         "0 B",
         KVColor::textPrimary,
         {"Installers", "shippingbox.fill"}},
        {"heavy files, fraction past the end",
         1.4,
         FilePath("/home/ann"),
         2,
         -5,
         CleanCategory::heavyFiles,
         "100%",
         1.4,
         "~",
         "2",
         "0 B",
         KVColor::textPrimary,
         {"Heavy Files", "scalemass.fill"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // fromUtf8 matters for the rows that hold "…", which is more than one byte in the source
        // text.
        EXPECT_EQ(Rules::percentText(test.fraction), QString::fromUtf8(test.percent));
        EXPECT_EQ(Rules::barFraction(test.fraction), test.bar);
        EXPECT_EQ(Rules::pathLine(test.path, home), QString::fromUtf8(test.pathLine));
        EXPECT_EQ(Rules::itemsFound(test.items), QString::fromUtf8(test.itemsFound));
        EXPECT_EQ(Rules::potentialSpace(test.bytes), QString::fromUtf8(test.space));
        EXPECT_EQ(Rules::potentialSpaceTint(test.bytes), test.spaceTint);
        EXPECT_EQ(Rules::checking(test.current), test.checking);
    }
    QLocale::setDefault(QLocale::c());
}

// A card's status follows its place in the category order, whatever the
// categories are: done before the running one, waiting after it.
TEST(CleanupScanningRules, CardsBeforeTheRunningCategoryAreDoneAndAfterItWaiting)
{
    const QList<CleanCategory>& all = CleanCategory::allCases();
    // With no category running yet, not even the first card is done or checking.
    for (const CleanCategory category : all)
        EXPECT_EQ(Rules::cardStatus(category, std::nullopt), Status::waiting) << category;
    for (qsizetype running = 0; running < all.size(); ++running) {
        for (qsizetype i = 0; i < all.size(); ++i) {
            // For example, with running at 1, card 0 is done, card 1 is checking and card 2
            // onwards is waiting. The two loops try each pair, so the rule holds for a category
            // added later too.
            const Status expected = i < running ? Status::done : i == running ? Status::checking : Status::waiting;
            EXPECT_EQ(Rules::cardStatus(all[i], all[running]), expected)
                << all[i] << " while " << all[running] << " runs";
        }
    }
}

TEST(CleanupScanningRules, ColumnRules)
{
    struct Case {
        double width;
        int figures;
        int cards;
    };
    // The neighbouring widths 510/509, 340/339 and 640/639 sit on both sides of a change in a
    // column count. Zero, negative and NaN widths still give one column, so a grid has somewhere
    // to put its cells, and an infinite width stays at 3 and 2. 712 and 1072 are the content
    // widths that CleanupViewTest expects from the screen.
    const Case cases[] = {
        {712, 3, 2},
        {1072, 3, 2},
        {510, 3, 1},
        {509, 2, 1},
        {340, 2, 1},
        {339, 1, 1},
        {320, 1, 1},
        {319, 1, 1},
        {640, 3, 2},
        {639, 3, 1},
        {0, 1, 1},
        {-20, 1, 1},
        {std::numeric_limits<double>::quiet_NaN(), 1, 1},
        {std::numeric_limits<double>::infinity(), 3, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.width);
        // The two grids break at different widths: at 639 the figures still stand three abreast
        // while the cards are already in one column.
        EXPECT_EQ(Rules::figureColumns(test.width), test.figures);
        EXPECT_EQ(CleanupCategoryCard::gridColumns(test.width), test.cards);
    }
}

TEST(CleanupCategoryCard, PillPerStatus)
{
    using Tone = KVStatusPill::Tone;
    // The parentheses around the braced Pill keep the preprocessor from reading its comma as one
    // between macro arguments.
    EXPECT_EQ(CleanupCategoryCard::pill(Status::waiting), (CleanupCategoryCard::Pill{"Waiting", Tone::neutral}));
    EXPECT_EQ(CleanupCategoryCard::pill(Status::checking), (CleanupCategoryCard::Pill{"Checking", Tone::accent}));
    EXPECT_EQ(CleanupCategoryCard::pill(Status::done), (CleanupCategoryCard::Pill{"Done", Tone::safe}));
}
