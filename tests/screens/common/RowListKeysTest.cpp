// The keys on a focused list, as the list carries them out: a model of a
// plain row that opens on a double click, a row with a checkbox and a row
// that holds others, in a window that sees the keys the list leaves.
#include "screens/common/RowListView.h"
#include "screens/common/RowRoles.h"

#include "DesignTestSupport.h"
#include "EventLoop.h"
#include "RowListDriver.h"

#include <QKeyEvent>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace DesignTestSupport;

namespace {

// Turns what the list signals into lines of text, so that a test can compare the reports and their
// order with a list of strings. SetUp() builds the rows, connects the signals to that log and puts
// an event filter on the window to count key presses; the tests then move the focus, send keys and
// read the log, the count or the current index. The names here double as row numbers, so their
// order must match the order in which SetUp() appends the rows.
enum Row { plain, tickable, holder, none = -1 };

class RowListKeysTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        auto* plainRow = new QStandardItem("plain");
        plainRow->setData(true, RowRoles::opensOnDoubleClick);
        auto* tickableRow = new QStandardItem("tickable");
        tickableRow->setCheckable(true);
        tickableRow->setCheckState(Qt::Unchecked);
        auto* holderRow = new QStandardItem("holder");
        // A value of false still sets the role, which the plain row has not got: Right asks for
        // expansion here and reports nothing on the plain row.
        holderRow->setData(false, RowRoles::expanded);
        model.appendRow(plainRow);
        model.appendRow(tickableRow);
        model.appendRow(holderRow);
        list = new RowListView(&window);
        (new QVBoxLayout(&window))->addWidget(list);
        // focusOn() needs the list's selection model, which a view has only once a model is set.
        list->setModel(&model);
        // Qt hands a key press that a widget ignores on to its parent, so a press the list does
        // not accept passes this filter.
        window.installEventFilter(&leftKeys);
        QObject::connect(list, &RowListView::rowActivated, [this](int row, RowListView::Part part) {
            said << QString("activated %1 %2").arg(row).arg(part == RowListView::Part::checkbox ? "checkbox" : "body");
        });
        QObject::connect(list, &RowListView::rowOpened, [this](int row) { said << QString("opened %1").arg(row); });
        QObject::connect(list, &RowListView::expansionRequested, [this](int row, bool expand) {
            said << QString("%1 %2").arg(expand ? "expand" : "collapse").arg(row);
        });
        render(&window, QSize(400, 200));
    }

    void focusOn(int row)
    {
        // NoUpdate moves the focus and leaves the selection as it is; the invalid index for `none`
        // takes the focus off every row.
        list->selectionModel()->setCurrentIndex(row == none ? QModelIndex() : model.index(row, 0),
                                                QItemSelectionModel::NoUpdate);
    }

    // Counts the key presses that reach the window: those the list left.
    struct LeftKeys : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::KeyPress;
            return false;
        }
    };

    QWidget window;
    QStandardItemModel model;
    RowListView* list = nullptr;
    LeftKeys leftKeys;
    QStringList said;
};

} // namespace

TEST_F(RowListKeysTest, EachKeyActsOnTheFocusedRowOrIsLeftToTheWindow)
{
    struct Case {
        const char* what;
        int focused;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool pressable;
        QStringList said;
        bool left;
    };
    const Case cases[] = {
        {"Space ticks", tickable, Qt::Key_Space, Qt::NoModifier, true, {"activated 1 checkbox"}, false},
        {"Space presses a row without a checkbox",
         plain,
         Qt::Key_Space,
         Qt::NoModifier,
         true,
         {"activated 0 body"},
         false},
        {"Return presses a row without a checkbox",
         plain,
         Qt::Key_Return,
         Qt::NoModifier,
         true,
         {"activated 0 body"},
         false},
        {"Return leaves a row with a checkbox", tickable, Qt::Key_Return, Qt::NoModifier, true, {}, true},
        {"Return leaves rows that are not pressable", plain, Qt::Key_Return, Qt::NoModifier, false, {}, true},
        {"Right expands", holder, Qt::Key_Right, Qt::NoModifier, true, {"expand 2"}, false},
        {"Left collapses", holder, Qt::Key_Left, Qt::NoModifier, true, {"collapse 2"}, false},
        {"Right on a row that holds nothing does nothing", plain, Qt::Key_Right, Qt::NoModifier, true, {}, false},
        {"Space with no focused row does nothing", none, Qt::Key_Space, Qt::NoModifier, true, {}, false},
    };
    for (const Case& each : cases) {
        // The cases share one list, one log and one count, so both start empty here and each
        // comparison sees a single key press.
        said.clear();
        leftKeys.count = 0;
        list->setRowsPressable(each.pressable);
        focusOn(each.focused);
        sendKeyWith(list, each.key, each.modifiers);
        EXPECT_EQ(said, each.said) << each.what;
        EXPECT_EQ(leftKeys.count, each.left ? 1 : 0) << each.what;
    }
}

TEST_F(RowListKeysTest, UpOrDownWithNoFocusedRowFocusesTheFirst)
{
    for (const int key : {Qt::Key_Down, Qt::Key_Up}) {
        // The first pass leaves row 0 focused; without this, Up would start from a row.
        focusOn(none);
        sendKey(list, key);
        EXPECT_EQ(list->currentIndex(), model.index(0, 0)) << key;
    }
    sendKey(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex(), model.index(1, 0)) << "and from there on, the next row";
}

TEST_F(RowListKeysTest, SpaceActsOnAWaitingClickFirst)
{
    // The plain row opens on a double click, so its single click is still waiting after the
    // release. Space on another row carries out that click first, which is why row 0 is told
    // before row 1.
    RowListDriver::pressAndRelease(list, plain, RowListView::Part::body);
    ASSERT_TRUE(list->hasPendingClick());
    focusOn(tickable);
    sendKey(list, Qt::Key_Space);
    EXPECT_FALSE(list->hasPendingClick());
    EXPECT_EQ(said, (QStringList{"activated 0 body", "activated 1 checkbox"}));
}
