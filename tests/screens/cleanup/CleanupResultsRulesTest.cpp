/*
 * Checks the fixed rules behind the results screen's wording and button state by calling
 * CleanupResultsView's static functions, so no widget is built or rendered. Where a rule depends
 * on a scan, the test makes items with CleanupTestItem, wraps them with resultOf and compares the
 * returned text or struct. Rules with several edge cases are written as tables, one row for each
 * case.
 */
#include "CleanupTestItems.h"

#include "engine/util/ByteFormatter.h"
#include "screens/cleanup/CleanupResultsView.h"

#include <gtest/gtest.h>

#include <limits>

using Button = CleanupResultsView::CleanButton;

namespace {

// The skipped-folder list stays empty and the duration has a default, because only the subtitle
// test varies the duration.
ScanResult resultOf(QList<CleanItem> items, std::optional<double> duration = 3.0)
{
    return ScanResult{std::move(items), duration, {}};
}

} // namespace

TEST(CleanupResultsRulesTest, SubtitleRoundsTheDurationHalfAwayFromZero)
{
    // One item of one byte is enough to make the list non-empty, which selects the "read-only"
    // wording over "nothing worth cleaning".
    const QList<CleanItem> some{CleanupTestItem{.logicalSize = 1}.make()};
    struct Case {
        std::optional<double> duration;
        const char* seconds;
    };
    // 2.5 and 4.5 tell the rounding modes apart: half away from zero gives 3 and 5, half to even
    // would give 2 and 4. A missing, NaN or negative duration reads as 0.
    const Case cases[] = {{std::nullopt, "0"}, {4.5, "5"},  {4.4, "4"},
                          {2.5, "3"},          {0.49, "0"}, {std::numeric_limits<double>::quiet_NaN(), "0"},
                          {-3.0, "0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(CleanupResultsView::subtitle(resultOf(some, c.duration)),
                  QStringLiteral("Scanned %1 s · read-only · nothing has changed yet").arg(c.seconds));
        EXPECT_EQ(CleanupResultsView::subtitle(resultOf({}, c.duration)),
                  QStringLiteral("Scanned %1 s · nothing worth cleaning right now").arg(c.seconds));
    }
}

TEST(CleanupResultsRulesTest, CleanButtonTitleEnabledAndDefault)
{
    const CleanItem unselected = CleanupTestItem{.logicalSize = 2'000'000'000}.make();
    const CleanItem selected = CleanupTestItem{.logicalSize = 2'000'000'000, .isSelected = true}.make();
    const CleanItem emptySelected = CleanupTestItem{.logicalSize = 0, .isSelected = true}.make();
    const CleanItem oneByte = CleanupTestItem{.logicalSize = 1, .isSelected = true}.make();
    // Taken from the formatter, so the row holds the button to formatHeadline and not to one
    // spelling of a single byte.
    const QString oneByteTitle = QStringLiteral("Clean ") + ByteFormatter::formatHeadline(1);
    struct Case {
        const char* name;
        QList<CleanItem> items;
        bool confirming;
        Button button;
    };
    // Without items a default Button is expected, confirming or not. With items, the third value
    // needs a selection above 0 bytes and no confirmation, while the last depends on confirming
    // alone.
    const Case cases[] = {
        {"no items", {}, false, Button{}},
        {"no items, confirming", {}, true, Button{}},
        {"nothing selected", {unselected}, false, {true, "Select items", false, true}},
        {"nothing selected, confirming", {unselected}, true, {true, "Select items", false, false}},
        {"0 bytes selected", {emptySelected, unselected}, false, {true, "Select items", false, true}},
        {"selected", {selected, unselected}, false, {true, "Clean 2 GB", true, true}},
        {"selected, confirming", {selected}, true, {true, "Clean 2 GB", false, false}},
        {"1 byte selected", {oneByte}, false, {true, oneByteTitle, true, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanupResultsView::cleanButton(resultOf(c.items), c.confirming), c.button) << c.name;
}

TEST(CleanupResultsRulesTest, SkippedLineCountWords)
{
    EXPECT_EQ(CleanupResultsView::skippedLine(1),
              "1 folder was skipped. Folders your account can't read are not checked.");
    EXPECT_EQ(CleanupResultsView::skippedLine(2),
              "2 folders were skipped. Folders your account can't read are not checked.");
    EXPECT_EQ(CleanupResultsView::skippedToggleTitle(false), "View details");
    EXPECT_EQ(CleanupResultsView::skippedToggleTitle(true), "Hide details");
}

TEST(CleanupResultsRulesTest, SummaryDetailsCountSelectedOfAllItems)
{
    // The total counts unselected items too: 500 + 700 + 800 = 2000. Two items share a category,
    // so three items give 2 categories.
    const ScanResult result = resultOf({
        CleanupTestItem{.category = CleanCategory::oldInstallers, .logicalSize = 500, .isSelected = true}.make(),
        CleanupTestItem{.category = CleanCategory::safeCache, .logicalSize = 700}.make(),
        CleanupTestItem{.category = CleanCategory::safeCache, .logicalSize = 800, .isSelected = true}.make(),
    });
    const auto details = CleanupResultsView::summaryDetails(result);
    // An assert, because the indexing below would run past a shorter list.
    ASSERT_EQ(details.size(), 3u);
    EXPECT_EQ(details[0].label, "Items selected");
    EXPECT_EQ(details[0].value, "2 of 3");
    EXPECT_EQ(details[1].label, "Categories");
    EXPECT_EQ(details[1].value, "2");
    EXPECT_EQ(details[2].label, "Found in total");
    EXPECT_EQ(details[2].value, ByteFormatter::format(2000));
}
