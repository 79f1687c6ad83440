// The pure geometry and text rules of the metric block, the charts, the
// storage bar and the Trash confirmation, as tables.
#include "design/KVAnimatableVector.h"
#include "design/KVBarGraph.h"
#include "design/KVChart.h"
#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVMetricBlock.h"
#include "design/KVNumericText.h"
#include "design/KVSegmentedStorageBar.h"
#include "design/KVSparkLine.h"
#include "design/KVSparkShape.h"
#include "design/KVTrashConfirmSheet.h"
#include "engine/util/ByteFormatter.h"

#include <QFontMetrics>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Used only as an input in the tables. NaN is unequal to itself, so an expected list that held it
// could not match even a correct result.
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();
// A fixed locale keeps the expected separators and units the same on every machine, whatever its
// own settings are.
const QLocale english(QLocale::English, QLocale::UnitedStates);

// The points a path passes through, in order.
std::vector<QPointF> pointsOf(const QPainterPath& path)
{
    // The conversion to QPointF drops each element's type, so moves and lines look alike here. The
    // line that closes a path counts as a point of its own.
    std::vector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.push_back(path.elementAt(i));
    return points;
}

} // namespace

// The column count is the number of details held to 1..3: no details still give 1 column, and 5 or
// 12 give 3.
TEST(MetricBlockRuleTest, DetailColumnsAndSymbolColour)
{
    const std::vector<std::pair<int, int>> cases{{0, 1}, {1, 1}, {2, 2}, {3, 3}, {5, 3}, {12, 3}};
    for (const auto& [count, columns] : cases)
        EXPECT_EQ(KVMetricBlock::detailColumns(count), columns) << count;
    EXPECT_EQ(KVMetricBlock::symbolColor(KVColor::textPrimary), KVColor::textSecondary)
        << "an untinted block draws its symbol in the secondary text colour";
    // Only the primary text colour is swapped for the secondary one; a real tint passes through
    // unchanged.
    EXPECT_EQ(KVMetricBlock::symbolColor(KVColor::safe), KVColor::safe);
}

TEST(MetricBlockRuleTest, DetailsCompareLabelValueAndTint)
{
    using Detail = KVMetricBlock::Detail;
    // A detail written without a tint holds std::nullopt. The extra parentheses are needed because
    // the preprocessor would otherwise split the macro's arguments at the commas inside the
    // braces.
    EXPECT_EQ((Detail{"Used", "70%"}), (Detail{"Used", "70%", std::nullopt}));
    EXPECT_NE((Detail{"Used", "70%"}), (Detail{"Used", "70%", KVColor::textPrimary}))
        << "no tint and a tint are different even when they draw alike";
    EXPECT_NE((Detail{"Used", "70%"}), (Detail{"Used", "71%"}));
}

// A changing figure draws only inside its box: never wider or taller than the
// widget it is in, never more than one line high, centred on the slot.
TEST(NumericTextRuleTest, TextBoxIsOneLineInsideTheSlot)
{
    struct Case {
        QSize slot;
        int lineHeight;
        QRect box;
    };
    // The box is x, y, width and height. Its top is half the room left over, rounded down: (60 -
    // 22) / 2 = 19, and (61 - 22) / 2 = 19.5 also gives 19. When the slot is lower than the line,
    // the height is cut and the top stays at 0.
    const std::vector<Case> cases{
        {{120, 22}, 22, {0, 0, 120, 22}},  // exactly one line
        {{120, 60}, 22, {0, 19, 120, 22}}, // a taller slot: one line in the middle
        {{120, 61}, 22, {0, 19, 120, 22}}, // odd room left over
        {{120, 15}, 22, {0, 0, 120, 15}},  // a lower slot: cut to it
        {{0, 22}, 22, {0, 0, 0, 22}},      // no width
        {{80, 0}, 22, {0, 0, 80, 0}},      // no height
        {{-5, -5}, 22, {0, 0, 0, 0}},      // an invalid size draws nothing
        {{120, 40}, 0, {0, 20, 120, 0}},   // a font with no height
    };
    for (const Case& c : cases) {
        const QRect box = KVNumericText::textBox(c.slot, c.lineHeight);
        EXPECT_EQ(box, c.box) << c.slot.width() << "x" << c.slot.height() << " line " << c.lineHeight;
        EXPECT_LE(box.height(), std::max(c.lineHeight, 0));
        // QSize counts a width or height of 0 as valid, so only the negative slot skips this
        // check.
        if (c.slot.isValid()) {
            // An empty box draws nothing, so it passes wherever it lies.
            EXPECT_TRUE(QRect(QPoint(), c.slot).contains(box) || box.isEmpty());
        }
    }
}

// Rebuilds both texts from the parts of a roll. Parts that stay or leave must make up the previous
// text, parts that stay or arrive the new one, with every character drawn once at the x it has
// when its whole line is measured.
TEST(NumericTextRuleTest, RollDrawsEveryCharacterOnceAtItsOwnPlace)
{
    // Pairs of texts as the live figures change: digits only, and texts
    // where a narrower or wider character moves the ones after it.
    const std::vector<std::pair<QString, QString>> cases{
        {"12.4", "13.7"}, {"512 KB/s", "1.2 MB/s"}, {"7 GB", "7 MB"}, {"1.1 GB", "11 GB"},
        {"9%", "10%"},    {"100%", "100%"},         {"", "3"},        {"1,024", "1.024"},
        {"W1", "i1"},
    };
    using Motion = KVNumericText::Motion;
    // Two fonts, so that the positions are checked against different character widths.
    for (const QFont& font : {KVFont::body(), KVFont::display()}) {
        const QFontMetrics metrics(font);
        for (const auto& [previous, text] : cases) {
            const std::vector<KVNumericText::Part> parts = KVNumericText::rollParts(previous, text, metrics);
            // Each part, character by character, with where it is drawn.
            QString oldSeen(previous.size(), QChar(' '));
            // Filled with blanks of the right length, so that a character can be written at its
            // index in any order. A blank that was never drawn would still compare equal, as in
            // "1.2 MB/s"; the counts below catch that.
            QString newSeen(text.size(), QChar(' '));
            std::vector<int> oldCount(size_t(previous.size()), 0);
            // How often each character was drawn, by its index in the text.
            std::vector<int> newCount(size_t(text.size()), 0);
            const auto place = [&](const QString& line, std::vector<int>& count, QString& seen, const QString& part,
                                   int x) {
                // The character of `line` at `x`, if `part` starts one there.
                for (qsizetype i = 0; i < part.size(); ++i) {
                    // A part may hold several characters: each one stands at the part's x plus the
                    // width of those before it in the part.
                    const int at = x + metrics.horizontalAdvance(part.left(i));
                    qsizetype found = -1;
                    for (qsizetype j = 0; j < line.size(); ++j) {
                        // A match needs the same place, the same character and one not yet
                        // claimed. A character drawn twice therefore finds no match the second
                        // time and fails below.
                        if (metrics.horizontalAdvance(line.left(j)) == at && line[j] == part[i]
                            && count[size_t(j)] == 0) {
                            found = j;
                            break;
                        }
                    }
                    // ASSERT returns from this lambda only, so the remaining parts are still
                    // placed and the checks after the loop still report.
                    ASSERT_GE(found, 0) << "\"" << qPrintable(part) << "\" drawn where \"" << qPrintable(line)
                                        << "\" has no such character";
                    ++count[size_t(found)];
                    seen[found] = part[i];
                }
            };
            for (const KVNumericText::Part& part : parts) {
                // A part that stays is placed in both lines with its single x, so it passes only
                // if that x is right in the old text and in the new one. In "W1" to "i1" the 1 can
                // count as staying only if W and i are equally wide.
                if (part.motion != Motion::arrives)
                    place(previous, oldCount, oldSeen, part.text, part.x);
                if (part.motion != Motion::leaves)
                    place(text, newCount, newSeen, part.text, part.x);
            }
            const QString pair = previous + " → " + text + " in " + font.key();
            EXPECT_EQ(oldSeen, previous) << qPrintable(pair);
            EXPECT_EQ(newSeen, text) << qPrintable(pair);
            // Drawing a character twice has already failed in the lambda, so what this finds is a
            // character no part has drawn.
            EXPECT_TRUE(std::all_of(oldCount.begin(), oldCount.end(), [](int n) { return n == 1; }))
                << qPrintable(pair);
            EXPECT_TRUE(std::all_of(newCount.begin(), newCount.end(), [](int n) { return n == 1; }))
                << qPrintable(pair);
        }
    }
    // What does not move stays still: the same figure rolls nothing, and
    // tabular digits keep the characters around a changed one in place.
    const QFontMetrics metrics(KVFont::body());
    // An empty list of parts would pass this loop; the same pair in the table above proves that
    // all four characters are drawn.
    for (const KVNumericText::Part& part : KVNumericText::rollParts("100%", "100%", metrics))
        EXPECT_EQ(part.motion, Motion::stays) << qPrintable(part.text);
    const std::vector<KVNumericText::Part> digits = KVNumericText::rollParts("12.4", "13.4", metrics);
    // Counts parts, not characters: "1", "." and "4" must be three parts of their own, even though
    // the last two are neighbours and both stay.
    EXPECT_EQ(std::count_if(digits.begin(), digits.end(), [](const auto& p) { return p.motion == Motion::stays; }), 3);
}

// The scale is the largest value that is a number, and at least 1, so small, negative or missing
// values never give a scale of 0 to divide by. NaN is tried both before and after a number,
// because a plain maximum can depend on the order in which NaN is compared.
TEST(BarGraphRuleTest, ScaleIsTheLargestValueButAtLeastOne)
{
    struct Case {
        std::vector<double> values;
        double scale;
    };
    const std::vector<Case> cases{
        {{}, 1},
        {{0.5, 0.2}, 1},
        {{400, 100}, 400},
        {{-3, -1}, 1},
        {{notANumber, 5}, 5},
        {{2, notANumber}, 2},
        {{notANumber}, 1},
        {{1}, 1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(KVBarGraph::scale(c.values), c.scale) << c.values.size();
}

// There is one entry per slot, the newest value last. Two values in four slots leave the first two
// empty, and empty is not the same as 0.
TEST(BarGraphRuleTest, SlotsFillFromTheRight)
{
    using Slots = std::vector<std::optional<double>>;
    EXPECT_EQ(KVBarGraph::slotValues({1, 2}, 4), (Slots{std::nullopt, std::nullopt, 1.0, 2.0}));
    EXPECT_EQ(KVBarGraph::slotValues({1, 2, 3, 4, 5}, 3), (Slots{3.0, 4.0, 5.0})) << "only the newest values";
    EXPECT_EQ(KVBarGraph::slotValues({}, 2), (Slots{std::nullopt, std::nullopt}));
    EXPECT_TRUE(KVBarGraph::slotValues({1, 2}, 0).empty());
    // A negative capacity gives an empty list, just as 0 does.
    EXPECT_TRUE(KVBarGraph::slotValues({1, 2}, -3).empty());
}

// Gaps of 2 come off the width before it is shared: (238 - 59 * 2) / 60 = 2, and 600 wide gives
// 482 / 60. In a width of 80 the gaps alone need 118, so the floor of 1 applies. A capacity of 0
// or less has no bars and gives 0, not the floor.
TEST(BarGraphRuleTest, BarWidthsNeverBelowOne)
{
    struct Case {
        double width;
        int capacity;
        double barWidth;
    };
    const std::vector<Case> cases{
        {238, 60, 2}, {600, 60, 482.0 / 60}, {100, 1, 100}, {80, 60, 1},  {0, 10, 1},
        {-20, 3, 1},  {notANumber, 4, 1},    {100, 0, 0},   {100, -2, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(KVBarGraph::barWidth(c.width, c.capacity), c.barWidth) << c.width << " / " << c.capacity;
}

// The height is value / scale * 32, and at least 2: 100 of 400 gives 8, while 0.01 of 1 would be
// 0.32 and gives 2. Missing, negative and NaN values get the same floor, and so does infinity over
// infinity, which is NaN.
TEST(BarGraphRuleTest, BarHeightsAreSharesOf32WithATwoPointFloor)
{
    struct Case {
        std::optional<double> value;
        double scale;
        double height;
    };
    const std::vector<Case> cases{
        {0.5, 1, 16}, {100, 400, 8},      {400, 400, 32}, {1, 1, 32},           {0, 1, 2},
        {-4, 1, 2},   {notANumber, 1, 2}, {0.01, 1, 2},   {std::nullopt, 1, 2}, {inf, inf, 2},
    };
    // The -999 only stands for a missing value in the failure message, since an optional cannot be
    // printed as a number.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(KVBarGraph::barHeight(c.value, c.scale), c.height)
            << c.value.value_or(-999) << " of " << c.scale;
}

TEST(BarGraphRuleTest, BarsStandBottomAlignedTwoApart)
{
    // Each bar is (38 - 3 * 2) / 4 = 8 wide, so the bars start 10 apart. The largest value is 1,
    // so the scale is 1, and 0.5 gives a bar 16 high with its top at 32 - 16 = 16.
    const auto bars = KVBarGraph::bars({0.5, 0.0, 1.0}, 4, QSizeF(38, 32));
    // ASSERT, because the lines below index the list.
    ASSERT_EQ(bars.size(), 4u);
    // The first slot has no value. Its stub has the same size as that of the zero in bars[2]; only
    // the flag tells them apart, and the graph picks the bar's colour by it.
    EXPECT_EQ(bars[0], (KVBarGraph::Bar{QRectF(0, 30, 8, 2), false})) << "an empty stub";
    EXPECT_EQ(bars[1], (KVBarGraph::Bar{QRectF(10, 16, 8, 16), true}));
    EXPECT_EQ(bars[2], (KVBarGraph::Bar{QRectF(20, 30, 8, 2), true})) << "a zero value stub";
    EXPECT_EQ(bars[3], (KVBarGraph::Bar{QRectF(30, 0, 8, 32), true}));
    EXPECT_TRUE(KVBarGraph::bars({1, 2, 3}, 0, QSizeF(100, 32)).empty()) << "a capacity of 0 draws nothing";
}

// Without a domain a point is (value - smallest) / (largest - smallest): 15 in 10..20 gives 0.5.
// With no range to divide by, every point goes to the middle. NaN is left out of the range and
// drawn at 0, unless there are no numbers at all.
TEST(SparkLineRuleTest, NormalisesToTheValuesOwnRange)
{
    using Points = std::vector<double>;
    struct Case {
        Points values;
        Points points;
    };
    const std::vector<Case> cases{
        {{}, {}},
        {{7}, {0.5}},
        {{3, 3, 3}, {0.5, 0.5, 0.5}},
        {{10, 20, 15}, {0, 1, 0.5}},
        {{-5, 5}, {0, 1}},
        {{notANumber, 2, 4}, {0, 0, 1}},
        {{notANumber, notANumber}, {0.5, 0.5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KVSparkLine::normalise(c.values, std::nullopt), c.points) << c.values.size();
}

TEST(SparkLineRuleTest, DomainHoldsPointsToTheEdges)
{
    using Domain = KVSparkLine::Domain;
    using Points = std::vector<double>;
    // With a domain a point is (value - lower) / (upper - lower), held to 0..1: 150 of 0..100
    // gives 1 and -5 gives 0.
    EXPECT_EQ(KVSparkLine::normalise({150, -5, 50, 25}, Domain{0, 100}), (Points{1, 0, 0.5, 0.25}));
    // Infinities go to the edge on their side, while NaN counts as the bottom.
    EXPECT_EQ(KVSparkLine::normalise({notANumber, inf, -inf}, Domain{0, 100}), (Points{0, 1, 0}));
    // Equal bounds: the span counts as 0.000001.
    EXPECT_EQ(KVSparkLine::normalise({5, 4, 5.000001, 6}, Domain{5, 5}), (Points{0, 0, 1, 1}));
    // The lower bound stays 10 and the span becomes 0.000001, so 3 lies below it and gives 0, and
    // 12 lies far above and gives 1.
    EXPECT_EQ(KVSparkLine::normalise({3, 12}, Domain{10, 0}), (Points{0, 1}))
        << "a reversed domain counts as the smallest span at its lower bound";
}

// Points are shares of the height measured upwards, while y grows downwards. In this rectangle the
// bottom is 60 and the height 40, so 0.5 lands at y 60 - 20 = 40. Three points over a width of 100
// stand 50 apart.
TEST(SparkShapeTest, PointsSpreadAcrossTheWidthFromTheBottom)
{
    const QRectF rect(10, 20, 100, 40);
    const auto points = pointsOf((KVSparkShape{{{0, 1, 0.5}}, false}.path(rect)));
    EXPECT_EQ(points, (std::vector<QPointF>{{10, 60}, {60, 20}, {110, 40}}));

    EXPECT_EQ(pointsOf((KVSparkShape{{{0.25}}, false}.path(rect))), (std::vector<QPointF>{{10, 50}, {110, 50}}))
        << "one point is a flat line across the whole width";
    EXPECT_EQ(pointsOf((KVSparkShape{{{2.0, -1.0, notANumber}}, false}.path(rect))),
              (std::vector<QPointF>{{10, 20}, {60, 60}, {110, 60}}))
        << "points are held to the rectangle; not a number counts as 0";
    // No points give an empty path even for a closed shape: the bottom corners are not added on
    // their own.
    EXPECT_TRUE((KVSparkShape{{}, true}.path(rect).isEmpty()));
}

TEST(SparkShapeTest, PlacingPointsOnAPathGivesThePathThosePointsMake)
{
    // A motion moves the points of the path it drew last: the result must
    // be the path the new points make, open or closed. A path made for
    // another number of points, or a closed one whose first or last point
    // lies on the bottom edge (its path has fewer elements), is refused
    // and left unchanged.
    const QRectF rect(0, 0.75, 120, 30.5);
    struct Case {
        std::vector<double> from;
        std::vector<double> to;
    };
    // The values cover one, two, three and four points, some beyond 1 that are held to the top
    // edge. The zeros are inner points only: on the bottom edge, just the first and last points
    // change the number of elements of a closed path.
    const std::vector<Case> cases{
        {{0.1, 0.5, 0.9}, {0.9, 0.2, 0.4}},           {{0.3}, {0.8}},           {{0.2, 1}, {1, 0.2}},
        {{0.6, 0.4, 0.0, 0.7}, {0.5, 0.0, 0.4, 0.1}}, {{2.0, 0.5}, {0.5, 2.0}},
    };
    for (const Case& c : cases) {
        for (const bool closed : {false, true}) {
            QPainterPath path = KVSparkShape{{c.from}, closed}.path(rect);
            // place() changes the path it is given and returns whether it could; the result is
            // compared with a path built afresh from the same points.
            ASSERT_TRUE((KVSparkShape{{c.to}, closed}.place(path, rect)));
            EXPECT_EQ(pointsOf(path), pointsOf(KVSparkShape{{c.to}, closed}.path(rect)))
                << c.from.size() << " points, " << (closed ? "closed" : "open");
        }
    }
    QPainterPath three = KVSparkShape{{{0.1, 0.5, 0.9}}, false}.path(rect);
    const QPainterPath before = three;
    EXPECT_FALSE((KVSparkShape{{{0.1, 0.5}}, false}.place(three, rect)));
    // The number of points agrees here, but a closed path also has the two corners and the closing
    // line.
    EXPECT_FALSE((KVSparkShape{{{0.1, 0.5, 0.9}}, true}.place(three, rect))) << "an open path for a closed shape";
    EXPECT_FALSE((KVSparkShape{{}, false}.place(three, rect)));
    EXPECT_EQ(three, before);
    // A first or last point of 0 coincides with a bottom corner, and QPainterPath adds no line to
    // the point it is already at. Two such points make 4 elements instead of 5. NaN counts as 0
    // and so behaves the same.
    for (const std::vector<double>& onTheEdge : {std::vector<double>{0.0, 0.4}, {0.4, 0.0}, {notANumber, 0.4}}) {
        QPainterPath area = KVSparkShape{{{0.3, 0.3}}, true}.path(rect);
        const QPainterPath unchanged = area;
        EXPECT_FALSE((KVSparkShape{{onTheEdge}, true}.place(area, rect)));
        EXPECT_EQ(area, unchanged);
        // The other way round: a path made with a point on the edge has too few elements for
        // points that lie off it.
        QPainterPath edge = KVSparkShape{{onTheEdge}, true}.path(rect);
        EXPECT_FALSE((KVSparkShape{{{0.3, 0.3}}, true}.place(edge, rect))) << "made with fewer elements";
    }
}

// A closed shape runs along its points, down to the bottom right corner, across to the bottom left
// one and back to the start. Two points therefore make 2 + 2 + 1 = 5 elements.
TEST(SparkShapeTest, ClosedShapeReachesDownToTheBottomCorners)
{
    const QRectF rect(0, 0, 100, 32);
    const QPainterPath area = (KVSparkShape{{{0.5, 1}}, true}.path(rect));
    const auto points = pointsOf(area);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[2], QPointF(100, 32));
    EXPECT_EQ(points[3], QPointF(0, 32));
    EXPECT_EQ(points[4], QPointF(0, 16)) << "closed back to the first point";
}

// Operands of different lengths are matched before they are combined: {1, 2} counts as {1, 2, 2}
// beside three elements. An empty operand has no last element and counts as zeros, so {} - {1, 2}
// is {-1, -2}.
TEST(AnimatableVectorTest, ArithmeticPadsTheShorterOperandWithItsLastElement)
{
    using V = KVAnimatableVector;
    struct Case {
        V a;
        V b;
        V sum;
        V difference;
    };
    const std::vector<Case> cases{
        {{{1, 2}}, {{1, 1, 1}}, {{2, 3, 3}}, {{0, 1, 1}}},
        {{{1, 2, 3}}, {{1}}, {{2, 3, 4}}, {{0, 1, 2}}},
        {{}, {{1, 2}}, {{1, 2}}, {{-1, -2}}},
        {{{4}}, {}, {{4}}, {{4}}},
        {{}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a + c.b, c.sum);
        EXPECT_EQ(c.a - c.b, c.difference);
        // The compound operators must give the same results, also when the left side has to grow.
        V inPlace = c.a;
        inPlace += c.b;
        EXPECT_EQ(inPlace, c.sum);
        inPlace = c.a;
        inPlace -= c.b;
        EXPECT_EQ(inPlace, c.difference);
    }
}

TEST(AnimatableVectorTest, PaddingScaleMagnitudeAndEquality)
{
    using V = KVAnimatableVector;
    EXPECT_EQ((V{{1, 5}}.padded(4)), (V{{1, 5, 5, 5}}));
    // With no last element to repeat, the padding is 0.
    EXPECT_EQ(V{}.padded(2), (V{{0, 0}}));
    EXPECT_EQ((V{{1, 2, 3}}.padded(2)), (V{{1, 2, 3}})) << "never shortened";
    EXPECT_EQ((V{{1, -2}}.scaled(0.5)), (V{{0.5, -1}}));
    // The sum of the squares, with no root taken: 9 + 16 = 25.
    EXPECT_DOUBLE_EQ((V{{3, 4}}).magnitudeSquared(), 25);
    EXPECT_EQ(V::zero(), V{});
    EXPECT_NE((V{{1}}), (V{{1, 1}})) << "equal lists have equal lengths";

    // A line gaining a sample: halfway, the new point has risen half way from
    // the old last point.
    const V from{{0.2, 0.6}};
    const V to{{0.2, 0.4, 1.0}};
    // The old line counts as {0.2, 0.6, 0.6}, so the difference is {0, -0.2, 0.4}. Half of it
    // added back gives {0.2, 0.5, 0.8}.
    const V halfway = from + (to - from).scaled(0.5);
    ASSERT_EQ(halfway.values.size(), 3u);
    EXPECT_DOUBLE_EQ(halfway.values[1], 0.5);
    EXPECT_DOUBLE_EQ(halfway.values[2], 0.8);
}

TEST(ChartRuleTest, AccessibilityTextCountsEverySample)
{
    EXPECT_EQ(KVChart::accessibilityText("CPU", 45), QStringLiteral("CPU, 45 samples"));
    EXPECT_EQ(KVChart::accessibilityText("Free space", 0), QStringLiteral("Free space, 0 samples"));
}

TEST(StorageBarRuleTest, SegmentWidthsAreSharesOfTheRoomLeftBetweenGaps)
{
    using Frame = KVSegmentedStorageBar::Frame;
    // A frame holds the segment's index in this list, its x and its width. Segments of 0 or fewer
    // bytes get no frame and no gap, but the others keep their index, hence 0, 2 and 4 in the
    // results below.
    const std::vector<KVStorageSegment> segments{{"A", 50, Qt::red},
                                                 {"Empty", 0, Qt::green},
                                                 {"B", 25, Qt::blue},
                                                 {"Negative", -10, Qt::gray},
                                                 {"C", 25, Qt::white}};
    // Three visible segments: two gaps of 2 leave 100 of 104.
    EXPECT_EQ(KVSegmentedStorageBar::frames(segments, 100, 104),
              (std::vector<Frame>{{0, 0, 50}, {2, 52, 25}, {4, 79, 25}}));
    // Total 0: every visible segment is 0 wide.
    EXPECT_EQ(KVSegmentedStorageBar::frames(segments, 0, 104), (std::vector<Frame>{{0, 0, 0}, {2, 2, 0}, {4, 4, 0}}));
    // One segment taking the whole total fills the bar without a gap.
    EXPECT_EQ(KVSegmentedStorageBar::frames({{"All", 7, Qt::red}}, 7, 300), (std::vector<Frame>{{0, 0, 300}}));
    // More than the total: shares are held to 1 and the row runs past the end.
    const auto over = KVSegmentedStorageBar::frames({{"A", 80, Qt::red}, {"B", 80, Qt::blue}}, 100, 102);
    // The room is 102 - 2 = 100, so each share of 0.8 is 80 wide and B starts at 80 + 2 = 82.
    // Shares are held one by one, not as a sum, so the row ends at 162 in a bar of 102.
    EXPECT_DOUBLE_EQ(over[1].x, 82);
    EXPECT_DOUBLE_EQ(over[1].x + over[1].width, 162);
    // Narrower than the gaps: no room for segments.
    const auto narrow =
        KVSegmentedStorageBar::frames({{"A", 1, Qt::red}, {"B", 1, Qt::blue}, {"C", 1, Qt::white}}, 3, 3);
    // Two gaps need 4 of the 3 points there are; the room left counts as 0, never as a negative
    // width.
    EXPECT_DOUBLE_EQ(narrow[0].width, 0);
    EXPECT_TRUE(KVSegmentedStorageBar::frames({}, 100, 100).empty());
}

// A share is bytes / total held to 0..1, and 0 when the total is 0 or less, so nothing is divided
// by it.
TEST(StorageBarRuleTest, SharesAndHeights)
{
    EXPECT_DOUBLE_EQ(KVSegmentedStorageBar::share(25, 100), 0.25);
    EXPECT_DOUBLE_EQ(KVSegmentedStorageBar::share(250, 100), 1.0);
    EXPECT_DOUBLE_EQ(KVSegmentedStorageBar::share(-5, 100), 0.0);
    EXPECT_DOUBLE_EQ(KVSegmentedStorageBar::share(5, 0), 0.0);
    EXPECT_DOUBLE_EQ(KVSegmentedStorageBar::share(5, -100), 0.0);
    EXPECT_EQ(KVSegmentedStorageBar::barHeight(KVSegmentedStorageBar::Height::regular), 8);
    EXPECT_EQ(KVSegmentedStorageBar::barHeight(KVSegmentedStorageBar::Height::large), 14);
}

// The percentage here is not held to 100 as a segment's share is: 3000 of 1000 reads 300%. With a
// total of 0 or less there is no percentage, but the separator before it stays.
TEST(StorageBarRuleTest, ToolTipsNameLabelSizeAndPercent)
{
    struct Case {
        KVStorageSegment segment;
        qint64 total;
        const char* text;
    };
    const std::vector<Case> cases{
        {{"Media", 64'100'000'000, Qt::green}, 494'000'000'000, "Media · 64.1 GB · 13%"},
        {{"Free", 123, Qt::green}, 1000, "Free · 123 bytes · 12%"},
        {{"Used", 0, Qt::gray}, 1000, "Used · 0 B · 0%"},
        {{"Over", 3000, Qt::gray}, 1000, "Over · 3 KB · 300%"},
        {{"Nothing", 500, Qt::gray}, 0, "Nothing · 500 bytes · "},
        {{"Negative", 500, Qt::gray}, -1, "Negative · 500 bytes · "},
    };
    // The expected texts hold a middle dot, which is not ASCII, so they are read as UTF-8.
    for (const Case& c : cases)
        EXPECT_EQ(KVSegmentedStorageBar::toolTip(c.segment, c.total, english), QString::fromUtf8(c.text));
    EXPECT_EQ(KVSegmentedStorageBar::percentText(12'345, 1, QLocale(QLocale::German)), QStringLiteral("1.234.500%"))
        << "written the locale's way";
    // Written as ByteFormatter writes every percentage, only not held to 100.
    for (const double fraction : {0.0, 0.123, 0.456, 0.995, 1.0})
        EXPECT_EQ(KVSegmentedStorageBar::percentText(qRound64(fraction * 1000), 1000, english),
                  ByteFormatter::percent(fraction, english))
            << fraction;
    // As a double the largest qint64 rounds to 9.223372036854776e18, the fraction given below. A
    // hundred times that no longer fits a 64-bit integer.
    EXPECT_EQ(KVSegmentedStorageBar::percentText(std::numeric_limits<qint64>::max(), 1, english),
              ByteFormatter::percentUnclamped(9.223372036854776e18, english))
        << "a share too large for a whole number stops at the largest";
}

TEST(StorageBarRuleTest, AccessibilityLabelListsEverySegment)
{
    // Unlike the frames, the label also names segments of 0 bytes.
    EXPECT_EQ(KVSegmentedStorageBar::accessibilityLabel({{"Applications", 38'200'000'000, Qt::blue},
                                                         {"Not yet measured", 0, Qt::gray},
                                                         {"Free", 1'000'000, Qt::green}},
                                                        english),
              QStringLiteral("Applications 38.2 GB, Not yet measured 0 B, Free 1 MB"));
    EXPECT_EQ(KVSegmentedStorageBar::accessibilityLabel({}, english), QString());
}

// The first number is the segment's opacity, the second the strength of the white laid over it.
// With nothing hovered every segment is plain; otherwise the hovered one gets 0.28 of white and
// the others fade to 0.55.
TEST(StorageBarRuleTest, HoverLookHighlightsOneAndDimsTheOthers)
{
    using Look = KVSegmentedStorageBar::Look;
    EXPECT_EQ(KVSegmentedStorageBar::look("A", std::nullopt), (Look{1.0, 0.0}));
    EXPECT_EQ(KVSegmentedStorageBar::look("A", QString("A")), (Look{1.0, 0.28}));
    EXPECT_EQ(KVSegmentedStorageBar::look("A", QString("B")), (Look{0.55, 0.0}));
}

// At most 12 lines are shown and the text counts the rest: 40 - 12 = 28. Up to 12 there is no text
// at all, which is std::nullopt and not an empty string.
TEST(TrashConfirmRuleTest, RowsAndTheTextAboutTheRest)
{
    struct Case {
        qsizetype count;
        int rows;
        std::optional<QString> more;
    };
    const std::vector<Case> cases{
        {0, 0, std::nullopt},   {1, 1, std::nullopt},    {12, 12, std::nullopt},
        {13, 12, "and 1 more"}, {40, 12, "and 28 more"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KVTrashConfirmSheet::shownLineCount(c.count), c.rows) << c.count;
        EXPECT_EQ(KVTrashConfirmSheet::moreText(c.count), c.more) << c.count;
    }
}

TEST(TrashConfirmRuleTest, SummaryCountsEveryLineAndAddsTheirSizes)
{
    using Line = KVTrashConfirmSheet::Line;
    // Makes one line per size. The index goes into the path, so the lines have different paths,
    // /f0, /f1 and so on, under the same name.
    auto lines = [](std::vector<qint64> sizes) {
        std::vector<Line> result;
        for (size_t i = 0; i < sizes.size(); ++i)
            result.push_back(
                {FilePath(QByteArray("/f") + QByteArray::number(qulonglong(i))), "f", std::nullopt, sizes[i]});
        return result;
    };
    using Lines = KVTrashConfirmSheet::Lines;
    EXPECT_EQ(KVTrashConfirmSheet::summaryText(Lines::of({}), english), QStringLiteral("0 items · 0 B"));
    // One item is written in the singular; 0 and 13 take the plural.
    EXPECT_EQ(KVTrashConfirmSheet::summaryText(Lines::of(lines({4'200'000'000})), english),
              QStringLiteral("1 item · 4.2 GB"));
    EXPECT_EQ(KVTrashConfirmSheet::summaryText(Lines::of(lines(std::vector<qint64>(13, 1'000'000'000))), english),
              QStringLiteral("13 items · 13 GB"))
        << "all thirteen, not only the twelve shown";
    const qint64 max = std::numeric_limits<qint64>::max();
    // The sum stops at the largest qint64. Adding the two directly would overflow a signed
    // integer, which is undefined behaviour in C++.
    EXPECT_EQ(KVTrashConfirmSheet::totalBytes(lines({max, max})), max) << "the sum never wraps";
    // A negative size is added as it is, not counted as 0: 5 - 2 = 3.
    EXPECT_EQ(KVTrashConfirmSheet::totalBytes(lines({5, -2})), 3);
}
