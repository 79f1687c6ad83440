// The pointer's looks on a painted list: the row highlight and the checkbox
// highlight ease in and out as the row widgets' did, repainting only the rows
// that move, and the checkbox shows pressed while the button holds it.
#include "screens/common/RowListView.h"
#include "screens/largefiles/LargeFileRowDelegate.h"
#include "screens/largefiles/LargeFilesListModel.h"

#include "DesignTestSupport.h"
#include "RowListDriver.h"
#include "SteppedAnimationDriver.h"

#include "design/KVColor.h"
#include "design/KVMotion.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>

#include <functional>

using namespace DesignTestSupport;

namespace {

// Every region the list's rows were painted in, each told to `painted` (if
// given) as it comes.
class PaintLog : public QObject {
public:
    // The filter is told of an event before the watched widget gets it, so a region is logged just
    // before it is painted and `painted` sees the state that paint is about to show. The log does
    // not own the widget it watches.
    explicit PaintLog(QWidget* watched, std::function<void(const QRegion&)> painted = {}) : callback(std::move(painted))
    {
        watched->installEventFilter(this);
    }

    QList<QRegion> regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            regions << static_cast<QPaintEvent*>(event)->region();
            // `painted` may be left out, and calling an empty std::function throws.
            if (callback)
                callback(regions.last());
        }
        // False lets the paint go on to the widget; true would swallow it and leave the list
        // undrawn.
        return false;
    }

private:
    std::function<void(const QRegion&)> callback;
};

class RowListPointerLooksTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        model = new LargeFilesListModel(FilePath("/home/ann"), &list);
        QList<LargeFile> files;
        for (int i = 0; i < 8; ++i)
            files << LargeFile(FilePath(QByteArray("/home/ann/Movies/clip-") + QByteArray::number(i) + ".mov"),
                               std::nullopt, 9'000'000'000 - i * 1'000'000LL, std::nullopt, LargeFileKind::video);
        // The second argument ticks the file of row 1 alone. The checkbox test counts on that: row
        // 0 gives it the unticked box and row 1 the ticked one.
        model->setFiles(files, {files.at(1).id_});
        list.setItemDelegate(new LargeFileRowDelegate(&list));
        list.setModel(model);
        // The height is asked for only now that the model and delegate are set, so the hint can
        // take the eight rows into account.
        render(&list, QSize(600, list.sizeHint().height()));
    }

    // Animations are switched for the whole process, so a test that turned them on must not leave
    // them on for the next one.
    void TearDown() override { KVMotion::setAnimationsEnabled(false); }

    QModelIndex index(int row) const { return model->index(row); }

    // The move carries whatever `buttons` holds: after press() it is a drag with the left button
    // down, after release() a plain hover.
    void moveTo(int row, RowListView::Part part)
    {
        const QPoint at = RowListDriver::pointIn(&list, row, part);
        QMouseEvent event(QEvent::MouseMove, at, list.viewport()->mapToGlobal(at), Qt::NoButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &event);
    }

    void press(int row, RowListView::Part part)
    {
        // Set before the event goes out, because a press reports its own button among those held;
        // release() clears it first for the same reason, as a release no longer counts the button
        // let go.
        buttons = Qt::LeftButton;
        RowListDriver::mouse(&list, QEvent::MouseButtonPress, RowListDriver::pointIn(&list, row, part), buttons);
    }

    void release(int row, RowListView::Part part)
    {
        buttons = Qt::NoButton;
        RowListDriver::mouse(&list, QEvent::MouseButtonRelease, RowListDriver::pointIn(&list, row, part), buttons);
    }

    // The colour of the checkbox of `row` at `offset` from its box's corner.
    QColor boxColour(int row, QPoint offset)
    {
        // The cast is unchecked and holds because SetUp gives the list this very delegate.
        const auto* delegate = static_cast<const LargeFileRowDelegate*>(list.itemDelegate());
        const QRect control = delegate->checkboxRect(list.rowRect(row), index(row));
        // The box sits centred in the larger control, so half of the leftover width and height
        // leads from the control's corner to the box's corner.
        const QPoint corner = control.topLeft()
                              + QPoint((NativeCheckbox::side - NativeCheckbox::boxSide) / 2,
                                       (NativeCheckbox::side - NativeCheckbox::boxSide) / 2);
        // grab() paints the viewport as it is at this moment. The point is in viewport coordinates
        // while pixelColor() counts image pixels, so the two agree at a device pixel ratio of 1.
        return list.viewport()->grab().toImage().pixelColor(corner + offset);
    }

    RowListView list;
    // Owned by `list`, its parent, so it is not deleted here.
    LargeFilesListModel* model = nullptr;
    Qt::MouseButtons buttons = Qt::NoButton;
};

} // namespace

TEST_F(RowListPointerLooksTest, TheRowHighlightEasesInAndOutRepaintingOnlyTheRowsItMoves)
{
    // Has to come before the first move: with animations off there would be no value between 0.0
    // and 1.0 to catch.
    KVMotion::setAnimationsEnabled(true);
    SteppedAnimationDriver driver;
    // Started after SetUp's render, so the first painting of the whole list is not held against
    // the two rows.
    PaintLog log(list.viewport());

    moveTo(2, RowListView::Part::body);
    EXPECT_EQ(list.hoveredRow(), 2);
    EXPECT_LT(list.rowHighlight(index(2)), 1.0) << "the highlight eases in, it does not jump";
    ASSERT_TRUE(driver.stepUntil([&] { return list.rowHighlight(index(2)) == 1.0; }));

    moveTo(5, RowListView::Part::body);
    // No step has run since the move, so row 2 must still read the full 1.0; a highlight cut off
    // at once would read 0.0 here.
    EXPECT_EQ(list.rowHighlight(index(2)), 1.0) << "the row left fades from where it was";
    // Both eases must finish before the regions are judged, the one coming in on row 5 and the one
    // going out on row 2.
    ASSERT_TRUE(
        driver.stepUntil([&] { return list.rowHighlight(index(5)) == 1.0 && list.rowHighlight(index(2)) == 0.0; }));
    EXPECT_EQ(list.rowHighlight(index(3)), 0.0) << "rows the pointer never reached stay at rest";

    const QRegion moved = QRegion(list.rowRect(2)) + QRegion(list.rowRect(5));
    // At least five paints are needed for both eases together. The assertion also keeps the loop
    // below from passing on an empty log.
    ASSERT_GT(log.regions.size(), 4) << "eased over several frames";
    // Taking the two rows away from a painted region must leave nothing; a repaint of rows 2 to 5
    // as one block would leave rows 3 and 4 over.
    for (const QRegion& painted : log.regions)
        EXPECT_EQ(painted.subtracted(moved), QRegion())
            << "painted beyond the two rows: " << painted.boundingRect().y() << "+" << painted.boundingRect().height();
}

TEST_F(RowListPointerLooksTest, TheCheckboxHasTheHoverAndPressedLooksOfTheDesignsCheckbox)
{
    // Row 0 is unticked (the box's fill shows in its middle), row 1 ticked
    // (the accent shows below the check mark).
    const QPoint middle(NativeCheckbox::boxSide / 2, NativeCheckbox::boxSide / 2);
    const QPoint belowMark(NativeCheckbox::boxSide - 3, NativeCheckbox::boxSide - 3);
    struct Case {
        const char* what;
        std::function<void()> act;
        int row;
        QPoint at;
        QColor colour;
    };
    // The cases are one continuous story and cannot be reordered: "held, pointer moved off the
    // box" needs the press of the case before it, and "ticked at rest" first takes the pointer
    // away to row 3. The slot below only counts, and row 0 is expected to keep its unticked
    // colours after its release.
    const Case cases[] = {
        {"at rest", [] {}, 0, middle, KVColor::surfaceRaised},
        {"pointer on the row, not the box", [&] { moveTo(0, RowListView::Part::body); }, 0, middle,
         KVColor::surfaceRaised},
        {"pointer on the box", [&] { moveTo(0, RowListView::Part::checkbox); }, 0, middle, KVColor::surfaceHover},
        {"pressed", [&] { press(0, RowListView::Part::checkbox); }, 0, middle, KVColor::surface},
        {"held, pointer moved off the box", [&] { moveTo(0, RowListView::Part::body); }, 0, middle,
         KVColor::surfaceRaised},
        {"held, pointer back on the box", [&] { moveTo(0, RowListView::Part::checkbox); }, 0, middle, KVColor::surface},
        {"released", [&] { release(0, RowListView::Part::checkbox); }, 0, middle, KVColor::surfaceHover},
        {"ticked at rest", [&] { moveTo(3, RowListView::Part::body); }, 1, belowMark, KVColor::accent},
        {"ticked, pressed", [&] { press(1, RowListView::Part::checkbox); }, 1, belowMark, KVColor::accentPressed},
        {"ticked, released", [&] { release(1, RowListView::Part::checkbox); }, 1, belowMark, KVColor::accent},
    };
    int toggles = 0;
    QObject::connect(&list, &RowListView::rowActivated, [&](int, RowListView::Part part) {
        EXPECT_EQ(part, RowListView::Part::checkbox);
        ++toggles;
    });
    for (const Case& each : cases) {
        each.act();
        // Animations are not turned on in this test, so each look is expected to be complete as
        // soon as act() returns.
        EXPECT_PRED2(sameColour, boxColour(each.row, each.at), each.colour) << each.what;
    }
    EXPECT_EQ(toggles, 2) << "each release on the box it was pressed on toggles once";
}

TEST_F(RowListPointerLooksTest, TheCheckboxHighlightEasesAndStaysInItsBox)
{
    KVMotion::setAnimationsEnabled(true);
    SteppedAnimationDriver driver;
    // The row's highlight at rest and on screen: its last step's repaint
    // belongs to the row, not to the checkbox.
    bool rowShownAtRest = false;
    // The value and the region are checked together: a highlight of 1.0 counts only once a paint
    // that touches row 4 is coming with it.
    PaintLog rowPaints(list.viewport(), [&](const QRegion& painted) {
        if (list.rowHighlight(index(4)) == 1.0 && painted.intersects(list.rowRect(4)))
            rowShownAtRest = true;
    });
    moveTo(4, RowListView::Part::body);
    // Waiting for the value 1.0 alone could stop before the last repaint of the whole row, which
    // would then land in `log` and fail the box check.
    ASSERT_TRUE(driver.stepUntil([&] { return rowShownAtRest; }));
    PaintLog log(list.viewport());
    moveTo(4, RowListView::Part::checkbox);
    EXPECT_LT(list.checkboxHighlight(index(4)), 1.0);
    ASSERT_TRUE(driver.stepUntil([&] { return list.checkboxHighlight(index(4)) == 1.0; }));
    EXPECT_EQ(list.rowHighlight(index(4)), 1.0) << "the row stays highlighted under its checkbox";
    const auto* delegate = static_cast<const LargeFileRowDelegate*>(list.itemDelegate());
    const QRect box = delegate->checkboxRect(list.rowRect(4), index(4));
    // An empty log would let the loop below pass without checking anything.
    ASSERT_FALSE(log.regions.isEmpty());
    for (const QRegion& painted : log.regions)
        EXPECT_EQ(painted.subtracted(QRegion(box)), QRegion()) << "only the box is painted again";
}
