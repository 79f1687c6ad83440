// The pointer over a list of rows without a list: a model of named rows, each
// 20 points tall, whose checkbox is the first 20 points of the row; the rows
// named "open ..." open on a double click.
#include "screens/common/RowListPointer.h"

#include "EventLoop.h"
#include "RowPartPrinter.h"

#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Serves as the width of the checkbox too: x = 19 is still on the checkbox, x = 20 is on the body.
constexpr int rowHeight = 20;

class RowListPointerTest : public ::testing::Test {
protected:
    RowListPointerTest()
    {
        // The number in a name is the row's place at the start. Tests that insert or remove rows
        // use the name to tell which row they now meet.
        for (const char* name : {"plain 0", "open 1", "open 2", "plain 3"})
            model.appendRow(new QStandardItem(name));
        // Activations, openings, presses and checkbox changes all go into the one list `said`, so
        // a test can check their order across signals and not just their count.
        QObject::connect(&pointer, &RowListPointer::activated, [this](int row, RowPart part) {
            said << QString("activated %1 %2").arg(row).arg(part == RowPart::checkbox ? "checkbox" : "body");
        });
        QObject::connect(&pointer, &RowListPointer::opened, [this](int row) { said << QString("opened %1").arg(row); });
        QObject::connect(&pointer, &RowListPointer::pressStarted,
                         [this](int row) { said << QString("press started %1").arg(row); });
        QObject::connect(&pointer, &RowListPointer::pressEnded,
                         [this](int row) { said << QString("press ended %1").arg(row); });
        QObject::connect(&pointer, &RowListPointer::checkboxDownChanged, [this](int row) {
            // The state is asked for while the signal is being delivered, so isCheckboxDown() must
            // already give the new answer when checkboxDownChanged is emitted.
            said << QString("checkbox %1 %2").arg(row).arg(pointer.isCheckboxDown(row) ? "down" : "up");
        });
        QObject::connect(&pointer, &RowListPointer::pointed,
                         [this](const QModelIndex& row, const QModelIndex& checkbox) {
                             // An invalid index gives an empty string, so "" stands for no row, or
                             // no checkbox, under the pointer.
                             pointedRow = row.data().toString();
                             pointedCheckbox = checkbox.data().toString();
                         });
    }

    // A point on the body or the checkbox of `row` (-1: below the rows).
    static QPoint at(int row, RowPart part = RowPart::body)
    {
        // Row 2 gives y = 2 * 20 + 10 = 50, the middle of 40 to 59. The four rows end at 80, so
        // 1000 is well below them.
        return QPoint(part == RowPart::checkbox ? 10 : 100, row < 0 ? 1000 : row * rowHeight + rowHeight / 2);
    }

    // Hands the event straight to the pointer's handler, without a widget or an event queue. Moves
    // carry the left button unless told otherwise, and only a release reports no button held.
    void mouse(QEvent::Type type, QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, point, point, button, held, Qt::NoModifier);
        switch (type) {
        case QEvent::MouseButtonPress:
            pointer.press(&event);
            break;
        case QEvent::MouseButtonRelease:
            pointer.release(&event);
            break;
        case QEvent::MouseButtonDblClick:
            pointer.doubleClick(&event);
            break;
        default:
            pointer.move(&event);
            break;
        }
        // A Qt event starts out accepted, so false here means that the handler ignored it.
        accepted = event.isAccepted();
    }

    void click(int row, RowPart part = RowPart::body)
    {
        mouse(QEvent::MouseButtonPress, at(row, part));
        mouse(QEvent::MouseButtonRelease, at(row, part));
    }

    // As Qt delivers a double click: press, release, double-click, release.
    void doubleClick(int row, RowPart part = RowPart::body)
    {
        click(row, part);
        mouse(QEvent::MouseButtonDblClick, at(row, part));
        mouse(QEvent::MouseButtonRelease, at(row, part));
    }

    // What was said about activation and opening alone.
    QStringList acts() const
    {
        QStringList result;
        // Press and checkbox messages are left out, so the click cases compare only what a click
        // finally did.
        for (const QString& each : said)
            if (each.startsWith("activated") || each.startsWith("opened"))
                result << each;
        return result;
    }

    bool waitOutPendingClick()
    {
        // The event loop must turn for a waiting click to act by itself; the result tells whether
        // none is left waiting.
        return EventLoop::spinUntil([this] { return !pointer.hasPendingClick(); });
    }

    // Declared before `pointer`, whose functions read it; members are destroyed in reverse order,
    // so the pointer goes first.
    QStandardItemModel model;
    RowListPointer pointer{{[this](const QPoint& point) {
                                const int row = point.y() / rowHeight;
                                // The test for y >= 0 is needed because integer division rounds
                                // towards zero: y = -5 gives row 0, not a row above the list. At y
                                // = 80 the row is 4, which is past the last one, and the index is
                                // invalid.
                                return point.y() >= 0 && row < model.rowCount() ? model.index(row, 0) : QModelIndex();
                            },
                            [](const QModelIndex&, const QPoint& point) {
                                return point.x() < rowHeight ? RowPart::checkbox : RowPart::body;
                            },
                            [](const QModelIndex& row) { return row.data().toString().startsWith("open"); }}};
    QStringList said;
    QString pointedRow;
    QString pointedCheckbox;
    bool accepted = false;
};

} // namespace

TEST_F(RowListPointerTest, ClicksAndDoubleClicksActOnTheRowAndPartTheyLandOn)
{
    struct Case {
        const char* what;
        std::function<void()> act;
        QStringList acts;
    };
    // A click on the body of a row that opens is held back, since a second one may turn it into an
    // opening. Checkboxes and rows that do not open have nothing to wait for, so there the
    // double-click event counts as a second press and its release activates again.
    const Case cases[] = {
        {"a click on a row that does not open acts at once", [this] { click(0); }, {"activated 0 body"}},
        {"a click on a checkbox acts at once, even on a row that opens",
         [this] { click(1, RowPart::checkbox); },
         {"activated 1 checkbox"}},
        {"a click on a row that opens acts once no second click followed", [this] { click(2); }, {"activated 2 body"}},
        {"a double click on a row that opens opens it and nothing else", [this] { doubleClick(1); }, {"opened 1"}},
        {"a double click on a row that does not open is two clicks",
         [this] { doubleClick(3); },
         {"activated 3 body", "activated 3 body"}},
        {"a double click on a checkbox is two clicks",
         [this] { doubleClick(2, RowPart::checkbox); },
         {"activated 2 checkbox", "activated 2 checkbox"}},
        {"released on another row: nothing",
         [this] {
             mouse(QEvent::MouseButtonPress, at(0));
             mouse(QEvent::MouseButtonRelease, at(3));
         },
         {}},
        {"pressed on the body, released on the checkbox: nothing",
         [this] {
             // The row is the same, but the part differs, and a click needs both to match between
             // press and release.
             mouse(QEvent::MouseButtonPress, at(0));
             mouse(QEvent::MouseButtonRelease, at(0, RowPart::checkbox));
         },
         {}},
        {"below the rows: nothing", [this] { click(-1); }, {}},
        {"the right button: nothing",
         [this] {
             mouse(QEvent::MouseButtonPress, at(0), Qt::RightButton);
             mouse(QEvent::MouseButtonRelease, at(0), Qt::RightButton);
         },
         {}},
        {"a click on a row that opens, then another row: the first acts before the second",
         [this] {
             // Row 1 opens, so its click is still waiting when row 0, which acts at once, is
             // clicked. Unless the waiting click is carried out first, the two would come in the
             // wrong order.
             click(1);
             click(0);
         },
         {"activated 1 body", "activated 0 body"}},
        {"a double click that starts on one row and ends on another is two clicks",
         [this] {
             click(1);
             // The double-click event lands on a row other than the waiting one, so it opens
             // nothing: row 1's click acts, and row 2 gets a click of its own that waits in turn.
             mouse(QEvent::MouseButtonDblClick, at(2));
             mouse(QEvent::MouseButtonRelease, at(2));
         },
         {"activated 1 body", "activated 2 body"}},
    };
    for (const Case& each : cases) {
        said.clear();
        each.act();
        // Waiting here also keeps a late click from being recorded in the next case.
        ASSERT_TRUE(waitOutPendingClick()) << each.what;
        EXPECT_EQ(acts(), each.acts) << each.what;
    }
}

TEST_F(RowListPointerTest, AClickThatWaitsFollowsItsRowActsFirstWhenAKeyComesAndIsDroppedWhenTheRowGoes)
{
    click(2);
    ASSERT_TRUE(pointer.hasPendingClick());
    EXPECT_TRUE(acts().isEmpty()) << "the first click of what may be a double click does not act yet";
    // Pushes the clicked row from 2 to 3. A click remembered by its bare number would now act on
    // "open 1", which has moved into row 2.
    model.insertRow(0, new QStandardItem("plain new"));
    pointer.actOnWaitingClick();
    EXPECT_EQ(acts(), QStringList{"activated 3 body"}) << "the row the click was on, where it is now";
    EXPECT_FALSE(pointer.hasPendingClick());

    said.clear();
    // Row 2 is "open 1" since the insertion above, again a row that opens, so this click waits as
    // well.
    click(2);
    ASSERT_TRUE(pointer.hasPendingClick());
    model.removeRow(2);
    // The waiting click must be gone as soon as its row is removed, before the event loop turns;
    // acting on it afterwards has to do nothing.
    EXPECT_FALSE(pointer.hasPendingClick());
    pointer.actOnWaitingClick();
    EXPECT_TRUE(waitOutPendingClick());
    EXPECT_TRUE(acts().isEmpty()) << "a click on a row that went does nothing";
}

TEST_F(RowListPointerTest, APressTellsWhereItStartsAndEndsAndAHeldCheckboxIsDownOnlyUnderThePointer)
{
    mouse(QEvent::MouseButtonPress, at(3, RowPart::checkbox));
    EXPECT_TRUE(accepted);
    EXPECT_EQ(pointer.pressedRow(), 3);
    EXPECT_TRUE(pointer.isCheckboxDown(3));
    EXPECT_FALSE(pointer.isCheckboxDown(2));
    mouse(QEvent::MouseMove, at(3));
    EXPECT_FALSE(pointer.isCheckboxDown(3)) << "moved off the box, still held";
    mouse(QEvent::MouseMove, at(2, RowPart::checkbox));
    EXPECT_FALSE(pointer.isCheckboxDown(3)) << "on another row's box";
    mouse(QEvent::MouseMove, at(3, RowPart::checkbox));
    EXPECT_TRUE(pointer.isCheckboxDown(3)) << "back on the box";
    mouse(QEvent::MouseButtonRelease, at(3, RowPart::checkbox));
    EXPECT_EQ(pointer.pressedRow(), -1);
    EXPECT_FALSE(pointer.isCheckboxDown(3));
    // The move to row 2's checkbox adds no entry, since the box of row 3 was already up. On
    // release the box comes up and the press ends before the activation is told, so whoever
    // handles the activation finds no press in progress.
    EXPECT_EQ(said, (QStringList{"checkbox 3 down", "press started 3", "checkbox 3 up", "checkbox 3 down",
                                 "checkbox 3 up", "press ended 3", "activated 3 checkbox"}));

    said.clear();
    mouse(QEvent::MouseButtonPress, at(1));
    mouse(QEvent::MouseMove, at(1, RowPart::checkbox));
    EXPECT_FALSE(pointer.isCheckboxDown(1)) << "a press on the body never holds the box down";
    // Let go below the rows, so the press ends without an activation. The next press begins there,
    // and neither it nor its release adds to the list.
    mouse(QEvent::MouseButtonRelease, at(-1));
    mouse(QEvent::MouseButtonPress, at(-1));
    mouse(QEvent::MouseButtonRelease, at(-1));
    EXPECT_EQ(said, (QStringList{"press started 1", "press ended 1"})) << "a press below the rows starts nothing";

    mouse(QEvent::MouseButtonPress, at(0), Qt::RightButton);
    EXPECT_FALSE(accepted) << "the other buttons are the list's own";
    EXPECT_EQ(pointer.pressedRow(), -1);
}

TEST_F(RowListPointerTest, WhatIsUnderThePointerIsToldAsItMovesAndAsTheRowsMoveUnderIt)
{
    mouse(QEvent::MouseMove, at(1));
    EXPECT_EQ(pointedRow, "open 1");
    EXPECT_EQ(pointedCheckbox, "");
    mouse(QEvent::MouseMove, at(2, RowPart::checkbox));
    EXPECT_EQ(pointedRow, "open 2");
    EXPECT_EQ(pointedCheckbox, "open 2");

    // The pointer stays at y = 50, which is row 2. The insertion moves "open 1" there from row 1,
    // and x = 10 is still on the checkbox.
    model.insertRow(0, new QStandardItem("plain new"));
    pointer.rowsMoved();
    EXPECT_EQ(pointedRow, "open 1") << "the row now under the pointer that stayed";
    EXPECT_EQ(pointedCheckbox, "open 1");

    pointer.leave();
    EXPECT_EQ(pointedRow, "");
    EXPECT_EQ(pointedCheckbox, "");
    // A marker that no row is named: it would turn into "" if rowsMoved() told of an empty place,
    // so it also shows that no signal came at all.
    pointedRow = "untouched";
    pointer.rowsMoved();
    EXPECT_EQ(pointedRow, "untouched") << "nothing is under a pointer that left";
}
