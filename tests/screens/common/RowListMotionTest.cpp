// The motions of a list's rows without a list: a model of rows 30 points tall
// laid out by a RowLayout, changed as the list changes them (the motion told
// before rows go and after rows came, the layout placed again after every
// change and every step), with animations on, stepped frame by frame.
#include "screens/common/RowListMotion.h"
#include "screens/common/RowRoles.h"

#include "SteppedAnimationDriver.h"

#include "design/KVMotion.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Steps a RowListMotion by hand and checks the layout it leaves: rows that grow in, gaps that
// close, an expansion that turns, and the picture of rows going. The fixture's insert() and
// remove() change the model, the layout and the motion in the order these depend on. Each step
// then places the motions into the layout again and runs the watchers in `onStep`, while `settled`
// counts the row motions that ran to their end. The tests of growing and closing check the start,
// look for a partway state during the steps and finish with atRest(). The snapshot test needs only
// a layout.
constexpr int rowHeight = 30;

// Rows that come or go together.
struct Block {
    const char* what;
    int start;
    int count;
};

class RowListMotionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KVMotion::setAnimationsEnabled(true);
        for (int row = 0; row < 8; ++row)
            model.appendRow(new QStandardItem(QString("row %1").arg(row)));
        relayout();
        QObject::connect(&motion, &RowListMotion::stepped, [this] {
            // Placed before the watchers run, so that they read the layout of this step and not of
            // the one before.
            motion.place(layout);
            for (const auto& watch : onStep)
                watch();
        });
        QObject::connect(&motion, &RowListMotion::rowsSettled, [this] {
            ++settled;
            motion.place(layout);
        });
    }

    // The setting is shared by the whole program, so it is turned off again for the tests that
    // follow.
    void TearDown() override { KVMotion::setAnimationsEnabled(false); }

    // Eight rows at rest, nothing settled yet.
    void startOver()
    {
        // Cuts off rows past the eighth or appends blank ones: after a case that ends with 6 rows,
        // two rows without text come at the end. That does no harm, as the tests look at positions
        // and not at texts.
        model.setRowCount(8);
        relayout();
        settled = 0;
    }

    void relayout()
    {
        layout.setUniformRows(model.rowCount(), rowHeight);
        // The uniform rows are the places at rest; motions still under way are put on top of them,
        // so this has to come second.
        motion.place(layout);
    }

    // Rows come at `start`, growing in.
    void insert(int start, int count)
    {
        for (int row = start; row < start + count; ++row)
            model.insertRow(row, new QStandardItem(QString("new %1").arg(row)));
        relayout();
        // Persistent indexes follow the new rows through later changes of the model and turn
        // invalid when the rows go. insert(3, 2) hands over rows 3 and 4.
        motion.reveal(QPersistentModelIndex(model.index(start, 0)),
                      QPersistentModelIndex(model.index(start + count - 1, 0)), start);
        // relayout() ran before the reveal began, so the layout is placed once more for the new
        // rows to start collapsed.
        motion.place(layout);
    }

    // Rows from `start` go, closing their gap under `picture`.
    void remove(int start, int count, const QPixmap& picture = {})
    {
        // Measured while the rows are still there, and from their natural places, so rows that are
        // only partly grown count in full: remove(3, 2) gives 150 - 90 = 60.
        const int height = layout.naturalTop(start + count) - layout.naturalTop(start);
        // The gap is tied to the row above it; at the top there is none, and the index stays
        // invalid.
        const QPersistentModelIndex before =
            start > 0 ? QPersistentModelIndex(model.index(start - 1, 0)) : QPersistentModelIndex();
        motion.close(start, start + count - 1, before, height, picture, 0);
        model.removeRows(start, count);
        relayout();
    }

    // The rows end at rest: as tall as they are, one under the other, opaque.
    ::testing::AssertionResult atRest() const
    {
        if (motion.isMoving() || layout.isShownMoving())
            return ::testing::AssertionFailure() << "still moving";
        // Goes one past the last row on purpose, where top() is the bottom edge: with 8 rows,
        // top(8) must be 240.
        for (int row = 0; row <= model.rowCount(); ++row) {
            if (layout.top(row) != row * rowHeight)
                return ::testing::AssertionFailure() << "row " << row << " stands at " << layout.top(row);
            if (row < model.rowCount() && motion.opacity(row) != 1.0)
                return ::testing::AssertionFailure() << "row " << row << " is drawn at " << motion.opacity(row);
        }
        return ::testing::AssertionSuccess();
    }

    bool waitForRest()
    {
        return driver.stepUntil([this] { return !motion.isMoving(); });
    }

    SteppedAnimationDriver driver;
    QStandardItemModel model;
    RowLayout layout;
    RowListMotion motion;
    int settled = 0;
    std::vector<std::function<void()>> onStep;
};

} // namespace

TEST_F(RowListMotionTest, RowsRevealedGrowInAndFadeInFromNothingToTheirHeight)
{
    const Block blocks[] = {{"at the top", 0, 1}, {"in the middle", 3, 2}, {"at the end", 8, 3}};
    for (const Block& each : blocks) {
        SCOPED_TRACE(each.what);
        startOver();
        insert(each.start, each.count);
        const int first = each.start;
        // For the block at the end this is the row count, 11, so top(after) reads the bottom edge
        // of the list instead of a row.
        const int after = each.start + each.count;
        EXPECT_TRUE(motion.isMoving());
        EXPECT_TRUE(motion.movesRows());
        EXPECT_TRUE(motion.turningRows().empty()) << "nothing turns";
        EXPECT_EQ(motion.opacity(first), 0.0);
        EXPECT_EQ(layout.shownHeight(first), 0) << "starts collapsed";
        EXPECT_EQ(layout.top(after), first * rowHeight) << "the rows after start where the new ones start";
        // For the block at the top this asks about row -1, which must count as opaque too.
        EXPECT_EQ(motion.opacity(first - 1), 1.0) << "the rows that were there stay opaque";

        bool partway = false;
        onStep = {[&] {
            const int shown = layout.top(after) - layout.top(first);
            // Strictly between the ends: for two rows, a shown height from 1 to 59. A jump
            // straight to the full height would leave `partway` false.
            partway = partway || (shown > 0 && shown < each.count * rowHeight && motion.opacity(first) > 0.0);
        }};
        ASSERT_TRUE(waitForRest());
        // The watcher refers to locals of this pass, so it has to go before they do.
        onStep.clear();
        EXPECT_TRUE(partway) << "the rows grow in over several steps";
        EXPECT_EQ(settled, 1);
        EXPECT_TRUE(atRest());
        EXPECT_EQ(layout.shownHeight(first), rowHeight);
    }
}

TEST_F(RowListMotionTest, RowsClosedLeaveAGapWhereTheyWereThatShrinksToNothing)
{
    const Block blocks[] = {{"at the top", 0, 2}, {"in the middle", 3, 2}, {"at the end", 6, 2}};
    for (const Block& each : blocks) {
        SCOPED_TRACE(each.what);
        startOver();
        QPixmap picture(100, each.count * rowHeight);
        picture.fill(Qt::red);
        remove(each.start, each.count, picture);
        // For the block in the middle the gap runs from 90 to 150: a point at 120 hits no row, one
        // at 89 hits row 2, and the row now numbered 3 stands at 150.
        const int gapTop = each.start * rowHeight;
        const int gap = each.count * rowHeight;
        EXPECT_TRUE(motion.movesRows());
        EXPECT_EQ(layout.top(each.start), gapTop + gap) << "the rows after the gap stay where they were";
        EXPECT_EQ(layout.totalHeight(), 8 * rowHeight);
        EXPECT_EQ(layout.rowAt(gapTop + gap / 2), -1) << "no row in the gap";
        if (each.start > 0) {
            EXPECT_EQ(layout.rowAt(gapTop - 1), each.start - 1);
        }

        // The picture of the rows going shows in the gap, and nowhere else.
        QImage painted(100, 8 * rowHeight, QImage::Format_ARGB32_Premultiplied);
        // Starts clear, so that an alpha of 0 below proves nothing was painted there.
        painted.fill(Qt::transparent);
        QPainter painter(&painted);
        motion.paintGoing(painter, layout, 100, painted.rect());
        painter.end();
        EXPECT_EQ(painted.pixelColor(50, gapTop + gap / 2), QColor(Qt::red));
        // At the end of the list the gap reaches the image's lower edge, 240, where there is no
        // pixel to read; a gap at the top has none above it either.
        if (gapTop + gap < painted.height()) {
            EXPECT_EQ(painted.pixelColor(50, gapTop + gap).alpha(), 0);
        }
        if (gapTop > 0) {
            EXPECT_EQ(painted.pixelColor(50, gapTop - 1).alpha(), 0);
        }

        bool partway = false;
        onStep = {[&] {
            const int shown = layout.top(each.start) - gapTop;
            partway = partway || (shown > 0 && shown < gap);
        }};
        ASSERT_TRUE(waitForRest());
        onStep.clear();
        EXPECT_TRUE(partway) << "the gap shrinks over several steps";
        EXPECT_EQ(settled, 1);
        EXPECT_TRUE(atRest());
        EXPECT_EQ(layout.totalHeight(), 6 * rowHeight);
    }
}

TEST_F(RowListMotionTest, RowsThatComeBackWhileGoingAndGoWhileComingTakeUpTheMotionWhereItIs)
{
    // Closing partway, the rows come back: they grow from the gap's height.
    remove(3, 2);
    // Stops while the gap is open but no longer whole: row 3 starts at 150 and would come to rest
    // at 90.
    ASSERT_TRUE(driver.stepUntil([this] { return layout.top(3) > 3 * rowHeight && layout.top(3) < 5 * rowHeight; }));
    const int gap = layout.top(3) - 3 * rowHeight;
    insert(3, 2);
    // Rows 3 and 4 are the ones that came back, so the distance from row 3 to row 5 is their shown
    // height. It may differ from the gap by a point of rounding.
    EXPECT_NEAR(layout.top(5) - layout.top(3), gap, 1) << "the rows grow from the gap that was left";
    EXPECT_GT(motion.opacity(3), 0.0);
    EXPECT_LT(motion.opacity(3), 1.0);

    // Growing, they go again: the gap starts as tall as they had grown.
    const int grown = layout.top(5) - layout.top(3);
    remove(3, 2);
    EXPECT_NEAR(layout.top(3) - 3 * rowHeight, grown, 1);
    // And back once more, to grow to the end.
    insert(3, 2);
    EXPECT_NEAR(layout.top(5) - layout.top(3), grown, 1);
    ASSERT_TRUE(waitForRest());
    // The motions that were turned around on the way report nothing; only the last one reaches its
    // end.
    EXPECT_EQ(settled, 1) << "one motion from start to end";
    EXPECT_TRUE(atRest());
}

TEST_F(RowListMotionTest, MotionsWhoseRowsWentEndWhenTheRowsArePlaced)
{
    struct Case {
        const char* what;
        std::function<void()> start;
        std::function<void()> rowsGo;
    };
    // The motions end for different reasons: in the first case the growing rows themselves go, in
    // the second only row 2, the row the gap is tied to, while the rows below stay.
    const Case cases[] = {
        {"rows growing in", [this] { insert(3, 2); }, [this] { model.removeRows(3, 2); }},
        {"a gap after a row that went", [this] { remove(3, 2); }, [this] { model.removeRows(2, 1); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        startOver();
        each.start();
        ASSERT_TRUE(motion.movesRows());
        each.rowsGo();
        relayout();
        EXPECT_FALSE(motion.movesRows());
        EXPECT_FALSE(motion.isMoving());
        EXPECT_TRUE(atRest());
    }
    EXPECT_EQ(settled, 0) << "motions dropped never settle";
}

TEST_F(RowListMotionTest, ARowsExpansionTurnsAndTurnsBackFromWhereItIs)
{
    const QPersistentModelIndex row(model.index(2, 0));
    // The role is set before the turn, because a row at rest reads its expansion from it. From
    // turn() on, the motion's own value counts, which starts at the opposite end.
    model.setData(row, true, RowRoles::expanded);
    EXPECT_EQ(motion.expansion(row), 1.0) << "at rest: as the model says";
    motion.turn(row, true);
    EXPECT_EQ(motion.expansion(row), 0.0) << "turning open starts closed";
    EXPECT_TRUE(motion.isMoving());
    EXPECT_FALSE(motion.movesRows()) << "a turn moves no row";
    EXPECT_EQ(motion.turningRows(), std::vector<int>{2});
    EXPECT_EQ(motion.expansion(model.index(3, 0)), 0.0) << "other rows do not turn";

    double partway = 0.0;
    ASSERT_TRUE(driver.stepUntil([&] {
        // Keeps the last value seen, to compare with the one just after the turn is reversed.
        partway = motion.expansion(row);
        return partway > 0.0 && partway < 1.0;
    }));
    model.setData(row, false, RowRoles::expanded);
    motion.turn(row, false);
    EXPECT_EQ(motion.turningRows(), std::vector<int>{2}) << "the same turn, turned back";
    EXPECT_NEAR(motion.expansion(row), partway, 0.1) << "from where it was";
    ASSERT_TRUE(waitForRest());
    EXPECT_EQ(motion.expansion(row), 0.0);
    EXPECT_TRUE(motion.turningRows().empty());
    EXPECT_EQ(settled, 0) << "no row grew or closed";
}

TEST_F(RowListMotionTest, ClearEndsEveryMotionAtOnce)
{
    const QPersistentModelIndex turning(model.index(0, 0));
    model.setData(turning, true, RowRoles::expanded);
    motion.turn(turning, true);
    insert(2, 2);
    remove(6, 1);
    ASSERT_TRUE(motion.movesRows());
    motion.clear();
    // The layout still holds the places of the last motion until it is placed again.
    motion.place(layout);
    EXPECT_FALSE(motion.movesRows());
    EXPECT_TRUE(motion.turningRows().empty());
    EXPECT_EQ(motion.expansion(turning), 1.0);
    EXPECT_TRUE(atRest());
    EXPECT_EQ(settled, 0);
}

// The picture of rows going holds the part of them on screen alone, each row
// drawn once at its place in the picture: of rows 2 ... 6 (30 tall, from 60
// to 210), a screen showing 100 ... 160 draws rows 3 ... 5 into a picture 60
// tall that starts 40 below the rows' top.
TEST(RowListMotionSnapshot, DrawsOnlyTheRowsInSightAtTheirPlaceInThePicture)
{
    RowLayout layout;
    layout.setUniformRows(10, rowHeight);
    struct Case {
        const char* what;
        QRect seen;
        std::vector<std::pair<int, int>> drawn; // row, top in the picture
        int top;
        int height;
    };
    // The rows' top is at 60, and both the tops drawn and the picture's top count from there. Row
    // 3 stands at 90, so it is drawn at 30, although the picture starts at 40 and cuts off its
    // first 10 points. A screen that ends at 60 or starts at 210 only touches the rows, and no row
    // is drawn.
    const Case cases[] = {
        {"a part of them", QRect(0, 100, 200, 60), {{3, 30}, {4, 60}, {5, 90}}, 40, 60},
        {"all of them", QRect(0, 0, 200, 400), {{2, 0}, {3, 30}, {4, 60}, {5, 90}, {6, 120}}, 0, 150},
        {"their last point", QRect(0, 209, 200, 1), {{6, 120}}, 149, 1},
        {"what lies above them", QRect(0, 0, 200, 60), {}, 0, 0},
        {"what lies below them", QRect(0, 210, 200, 100), {}, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> drawn;
        // Records the calls instead of painting. The place handed over is the whole row, even
        // where the screen shows only part of it.
        const auto paintRow = [&](QPainter&, int row, const QRect& place) {
            EXPECT_EQ(place.size(), QSize(200, rowHeight)) << c.what;
            drawn.emplace_back(row, place.top());
        };
        const RowListMotion::Snapshot snapshot = RowListMotion::snapshot(layout, 2, 6, c.seen, 200, 1.0, paintRow);
        EXPECT_EQ(drawn, c.drawn) << c.what;
        EXPECT_EQ(snapshot.top, c.top) << c.what;
        EXPECT_EQ(snapshot.picture.height(), c.height) << c.what;
        // With no row in sight the picture is null, not merely empty of drawing.
        EXPECT_EQ(snapshot.picture.isNull(), c.drawn.empty()) << c.what;
    }
}
