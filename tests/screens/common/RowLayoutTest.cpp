/*
 * Checks the arithmetic that places the rows of a list from top to bottom and finds the row at a
 * given y. A layout gets its rows measured one by one or all of one height, and placeMoving then
 * lays rows growing in and gaps of rows going over that resting state. Each row covers its top but
 * not its bottom, which is the top of the next, and a y that meets no row gives -1. Setting the
 * rows again, or calling placeMoving with nothing, returns the layout to rest.
 */
#include "screens/common/RowLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds a layout from given heights, read through the callback by row number; an empty vector
// gives a layout without rows.
RowLayout varying(const std::vector<int>& heights)
{
    RowLayout layout;
    layout.setRows(int(heights.size()), [&](int row) { return heights[size_t(row)]; });
    return layout;
}

RowLayout uniform(int count, int height)
{
    RowLayout layout;
    layout.setUniformRows(count, height);
    return layout;
}

// The shown tops, the end of the rows included.
std::vector<int> shownTops(const RowLayout& layout)
{
    std::vector<int> tops;
    // Goes one past the last row on purpose: the top of that row is the end of the list, so three
    // rows of 40 give 0, 40, 80, 120.
    for (int row = 0; row <= layout.rowCount(); ++row)
        tops.push_back(layout.top(row));
    return tops;
}

std::vector<int> shownHeights(const RowLayout& layout)
{
    std::vector<int> heights;
    for (int row = 0; row < layout.rowCount(); ++row)
        heights.push_back(layout.shownHeight(row));
    return heights;
}

// A y and the row expected there, -1 where there is none.
struct Hit {
    int y;
    int row;
};

void expectHits(const RowLayout& layout, const std::vector<Hit>& hits, const char* name)
{
    for (const Hit& hit : hits)
        EXPECT_EQ(layout.rowAt(hit.y), hit.row) << name << ", y " << hit.y;
}

} // namespace

TEST(RowLayout, RowsAtRest)
{
    struct Case {
        const char* name;
        RowLayout layout;
        std::vector<int> tops;
        std::vector<Hit> hits;
    };
    // The hits sit on both sides of each edge: with rows of 40, y 39 is row 0 and y 40 is row 1. A
    // row of height 0 shares its top with the next, so in heights 10, 0, 20 both start at 10 and y
    // 10 belongs to row 2.
    const Case cases[] = {
        {"empty", varying({}), {0}, {{-1, -1}, {0, -1}, {5, -1}}},
        {"empty, uniform", uniform(0, 40), {0}, {{0, -1}}},
        {"uniform",
         uniform(3, 40),
         {0, 40, 80, 120},
         {{-1, -1}, {0, 0}, {39, 0}, {40, 1}, {79, 1}, {80, 2}, {119, 2}, {120, -1}, {1000, -1}}},
        {"varying",
         varying({10, 30, 20}),
         {0, 10, 40, 60},
         {{-1, -1}, {0, 0}, {9, 0}, {10, 1}, {39, 1}, {40, 2}, {59, 2}, {60, -1}}},
        {"an empty row among others", varying({10, 0, 20}), {0, 10, 10, 30}, {{9, 0}, {10, 2}, {29, 2}, {30, -1}}},
        {"one row", varying({24}), {0, 24}, {{0, 0}, {23, 0}, {24, -1}}},
    };
    for (const Case& each : cases) {
        EXPECT_FALSE(each.layout.isShownMoving()) << each.name;
        EXPECT_EQ(shownTops(each.layout), each.tops) << each.name;
        EXPECT_EQ(each.layout.totalHeight(), each.tops.back()) << each.name;
        for (int row = 0; row < each.layout.rowCount(); ++row) {
            // The natural top ignores motion and the shown top includes it, so at rest the two
            // must agree.
            EXPECT_EQ(each.layout.naturalTop(row), each.tops[size_t(row)]) << each.name;
            EXPECT_EQ(each.layout.shownHeight(row), each.layout.naturalHeight(row)) << each.name;
        }
        expectHits(each.layout, each.hits, each.name);
    }
}

// The uniform shortcut places every row where measuring them would.
TEST(RowLayout, UniformRowsStandWhereMeasuredRowsDo)
{
    const RowLayout measured = varying(std::vector<int>(7, 33));
    const RowLayout alike = uniform(7, 33);
    EXPECT_TRUE(alike.hasUniformRows());
    EXPECT_FALSE(measured.hasUniformRows());
    EXPECT_EQ(shownTops(alike), shownTops(measured));
    // Seven rows of 33 end at 231, so the scan from -2 to 233 passes both ends as well as every
    // edge between rows.
    for (int y = -2; y <= 7 * 33 + 2; ++y) {
        EXPECT_EQ(alike.rowAt(y), measured.rowAt(y)) << "y " << y;
        EXPECT_EQ(alike.rowFrom(y), measured.rowFrom(y)) << "y " << y;
    }
}

// Laying the rows out again after rows came or went places the new rows and
// ends any motion.
TEST(RowLayout, RowsAddedAndRemoved)
{
    std::vector<int> heights{10, 20, 30};
    RowLayout layout = varying(heights);
    // Opens a gap of 15 above row 1, so there is a motion for the next layout to end.
    layout.placeMoving({}, {{1, 15}});
    ASSERT_TRUE(layout.isShownMoving());

    heights.insert(heights.begin() + 1, 5);
    // The heights are now 10, 5, 20, 30, which gives tops 0, 10, 15, 35 and an end at 65. Had the
    // gap of 15 stayed, the rows from 1 on would stand lower.
    layout.setRows(int(heights.size()), [&](int row) { return heights[size_t(row)]; });
    EXPECT_FALSE(layout.isShownMoving());
    EXPECT_EQ(shownTops(layout), (std::vector<int>{0, 10, 15, 35, 65}));
    expectHits(layout, {{14, 1}, {15, 2}, {64, 3}, {65, -1}}, "one row added");

    // Takes out the 10 and the 5, which leaves 20 and 30 and an end at 50.
    heights.erase(heights.begin(), heights.begin() + 2);
    layout.setRows(int(heights.size()), [&](int row) { return heights[size_t(row)]; });
    EXPECT_EQ(shownTops(layout), (std::vector<int>{0, 20, 50}));
    expectHits(layout, {{19, 0}, {20, 1}, {49, 1}, {50, -1}}, "two rows removed");

    // The same layout goes from measured rows to uniform ones and back, so nothing of the earlier
    // kind may linger.
    layout.setUniformRows(2, 12);
    EXPECT_EQ(shownTops(layout), (std::vector<int>{0, 12, 24}));
    // With no rows, the 99 from the callback must not add to the height.
    layout.setRows(0, [](int) { return 99; });
    EXPECT_EQ(layout.totalHeight(), 0);
    EXPECT_EQ(layout.rowAt(0), -1);
}

TEST(RowLayout, RowsGrowingIn)
{
    struct Case {
        const char* name;
        RowLayout layout;
        // The first and last row of the growing block, then the share of its height shown so far.
        RowLayout::Growing growing;
        std::vector<int> tops;
        std::vector<int> heights;
        std::vector<Hit> hits;
    };
    // The share applies to the height of the whole block, which is revealed from its top. With
    // rows 1 and 2 of 20 each, a share of 0.25 shows 10 of 40: half of row 1 and none of row 2. A
    // row not shown at all takes no hits, so with row 0 not yet grown y 0 is row 1. A share of 1.4
    // counts as 1, so a row of 30 stays 30 rather than reaching 42.
    const Case cases[] = {
        // Rows 1 and 2 (40 tall together) have grown 20: row 1 shows whole,
        // row 2 not at all, row 3 follows the edge.
        {"half grown",
         varying({20, 20, 20, 20}),
         {1, 2, 0.5},
         {0, 20, 40, 40, 60},
         {20, 20, 0, 20},
         {{19, 0}, {20, 1}, {39, 1}, {40, 3}, {59, 3}, {60, -1}}},
        // Grown 10: row 1 shows its upper half.
        {"a quarter grown",
         varying({20, 20, 20, 20}),
         {1, 2, 0.25},
         {0, 20, 30, 30, 50},
         {20, 10, 0, 20},
         {{29, 1}, {30, 3}, {49, 3}, {50, -1}}},
        {"not yet grown", uniform(3, 20), {0, 0, 0.0}, {0, 0, 20, 40}, {0, 20, 20}, {{0, 1}, {39, 2}, {40, -1}}},
        {"fully grown", varying({10, 30}), {0, 1, 1.0}, {0, 10, 40}, {10, 30}, {{9, 0}, {10, 1}, {40, -1}}},
        {"share past the end held at the end",
         varying({10, 30}),
         {1, 1, 1.4},
         {0, 10, 40},
         {10, 30},
         {{39, 1}, {40, -1}}},
        {"the last rows", uniform(3, 20), {2, 2, 0.5}, {0, 20, 40, 50}, {20, 20, 10}, {{49, 2}, {50, -1}}},
    };
    for (const Case& each : cases) {
        // Works on a copy, because the resting layout of the case is needed again for the
        // comparison at the end.
        RowLayout layout = each.layout;
        layout.placeMoving({each.growing}, {});
        // True even for a share of 1, where every row already stands at its resting place: a
        // placed block counts as moving until it is cleared.
        EXPECT_TRUE(layout.isShownMoving()) << each.name;
        EXPECT_EQ(shownTops(layout), each.tops) << each.name;
        EXPECT_EQ(shownHeights(layout), each.heights) << each.name;
        expectHits(layout, each.hits, each.name);
        // At rest the rows stand where they did.
        layout.placeMoving({}, {});
        EXPECT_EQ(shownTops(layout), shownTops(each.layout)) << each.name;
    }
}

TEST(RowLayout, GapsOfRowsGoing)
{
    struct Case {
        const char* name;
        RowLayout layout;
        // Each gap names the row it sits above and its height. The row count itself stands for the
        // place after the last row.
        std::vector<RowLayout::Gap> gaps;
        std::vector<int> tops;
        std::vector<Hit> hits;
    };
    // A gap of 15 above row 1 moves that row from 20 to 35, and y 20 to 34 meets no row. Several
    // gaps add up: 5 above row 0 and 10 above row 1 put row 1 at 5 + 20 + 10 = 35. A gap counts
    // towards the total height even when no rows are left, so an emptied list is still 30 tall.
    const Case cases[] = {
        {"between rows",
         varying({20, 20, 20}),
         {{1, 15}},
         {0, 35, 55, 75},
         {{19, 0}, {20, -1}, {34, -1}, {35, 1}, {74, 2}, {75, -1}}},
        {"at the top", uniform(3, 20), {{0, 10}}, {10, 30, 50, 70}, {{0, -1}, {9, -1}, {10, 0}, {69, 2}}},
        {"after the last row",
         varying({20, 20, 20}),
         {{3, 15}},
         {0, 20, 40, 75},
         {{59, 2}, {60, -1}, {74, -1}, {75, -1}}},
        {"two gaps", uniform(2, 20), {{0, 5}, {1, 10}}, {5, 35, 55}, {{4, -1}, {5, 0}, {24, 0}, {25, -1}, {35, 1}}},
        {"closed", varying({20, 20}), {{1, 0}}, {0, 20, 40}, {{19, 0}, {20, 1}}},
        {"the list emptied", varying({}), {{0, 30}}, {30}, {{0, -1}, {29, -1}, {30, -1}}},
    };
    for (const Case& each : cases) {
        RowLayout layout = each.layout;
        layout.placeMoving({}, each.gaps);
        EXPECT_EQ(shownTops(layout), each.tops) << each.name;
        EXPECT_EQ(layout.totalHeight(), each.tops.back()) << each.name;
        // A gap moves rows but never cuts one.
        for (int row = 0; row < layout.rowCount(); ++row)
            EXPECT_EQ(layout.shownHeight(row), layout.naturalHeight(row)) << each.name << ", row " << row;
        expectHits(layout, each.hits, each.name);
    }
}

// Rows growing in where rows are going: the gap sits above the growing block
// and both move the rows after them.
TEST(RowLayout, GrowingRowsBelowAGap)
{
    RowLayout layout = varying({20, 20, 20});
    // Both name row 1. The gap comes first, so row 1 starts at 20 + 8 = 28, shows 10 of its 20,
    // and row 2 follows at 38 with the end at 58.
    layout.placeMoving({{1, 1, 0.5}}, {{1, 8}});
    EXPECT_EQ(shownTops(layout), (std::vector<int>{0, 28, 38, 58}));
    EXPECT_EQ(shownHeights(layout), (std::vector<int>{20, 10, 20}));
    expectHits(layout, {{20, -1}, {27, -1}, {28, 1}, {37, 1}, {38, 2}, {58, -1}}, "gap and growing");
}
