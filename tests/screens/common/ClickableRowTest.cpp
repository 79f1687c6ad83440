/*
 * Drives a ClickableRow with mouse, key, menu and accessibility events in a small window and
 * checks what it reports. The row and its checkbox only ask for a change: their signals reach the
 * fixture's toggle(), which holds the selection, counts the call and writes the new state back to
 * both. Opening, revealing and copying end in a recorder, so the tests read what was asked for. A
 * plain click on a row that can also be opened is reported late, so a test has to run the event
 * loop or send the next input before it counts that click.
 */
#include "screens/common/ClickableRow.h"

#include "DesignTestSupport.h"
#include "DesktopActionsRecorder.h"
#include "EventLoop.h"

#include "design/NativeCheckbox.h"
#include "screens/common/ScreenKey.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DesignTestSupport;

// A row of an item that can be selected and opened, as the cleanup and large
// files lists build it: a checkbox, a name, a size; the selection lives
// outside the row.
class ClickableRowTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        window = std::make_unique<QMainWindow>();
        auto* list = new QWidget;
        auto* column = new QVBoxLayout(list);
        auto* content = new QWidget;
        auto* line = new QHBoxLayout(content);
        box = new NativeCheckbox(NativeCheckbox::State::off, "clip.mov");
        QObject::connect(box, &NativeCheckbox::toggleRequested, [this] { toggle(); });
        line->addWidget(box);
        line->addWidget(new QLabel("clip.mov"));
        line->addStretch(1);
        line->addWidget(new QLabel("3.4 GB"));
        row = new ClickableRow(content);
        QObject::connect(row, &ClickableRow::clicked, [this] { toggle(); });
        // This connection is what makes a single click wait, since a row with no double click
        // action reports its clicks at once.
        QObject::connect(row, &ClickableRow::doubleClicked, [this, path = this->path] { actions.callOpen(path); });
        column->addWidget(row);
        defaultButton = new QPushButton("Move to Trash");
        column->addWidget(defaultButton);
        QObject::connect(defaultButton, &QPushButton::clicked, [this] { ++defaultPresses; });
        // Makes the button the target of Return for the whole list, so the key tests can tell
        // whether the row or the screen took the key.
        ScreenKey::defaultAction(defaultButton, list);
        window->setCentralWidget(list);
        // Comes before any event is sent, because the tests aim their clicks by the row's laid out
        // width and height.
        render(window.get(), QSize(400, 200));
        // A widget only counts as focused while its window is the active one, so the focus tests
        // depend on this.
        QApplication::setActiveWindow(window.get());
    }

    // Stands in for the list's model. The tests that expect exactly one toggle also rely on
    // setState and setSelected not sending the request signals again, which would bring control
    // back here.
    void toggle()
    {
        selected = !selected;
        ++toggles;
        box->setState(selected ? NativeCheckbox::State::on : NativeCheckbox::State::off);
        row->setSelected(selected);
    }

    const FilePath path{"/home/ada/Movies/clip.mov"};
    // Declared above actions, which is built from it: members are initialized in the order of
    // their declaration. The window comes later still, so it is destroyed before the two that its
    // connections use.
    DesktopActionsRecorder desktop;
    DesktopActions actions = desktop.actions();
    std::unique_ptr<QMainWindow> window;
    // The window owns the row, the checkbox and the button through their parents, so these are
    // plain pointers that must not be deleted in a tear down.
    ClickableRow* row = nullptr;
    NativeCheckbox* box = nullptr;
    QPushButton* defaultButton = nullptr;
    bool selected = false;
    // Counted apart from selected, because two toggles leave the selection looking as if nothing
    // had happened.
    int toggles = 0;
    int defaultPresses = 0;
};

TEST_F(ClickableRowTest, AClickOnTheRowTogglesOnce)
{
    clickAt(row, QPointF(row->width() / 2.0, row->height() / 2.0));
    EXPECT_EQ(toggles, 0) << "a row that opens waits to see whether a second click follows";
    // The waiting click is delivered by the event loop, so the test has to spin it. The ASSERT
    // ends the test if the click never comes.
    ASSERT_TRUE(EventLoop::spinUntil([this] { return toggles > 0; }));
    EXPECT_TRUE(selected);
    EXPECT_EQ(toggles, 1);
    EXPECT_TRUE(row->isSelected());
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// A click that waits for a second one acts at once when another press or a
// key comes first.
TEST_F(ClickableRowTest, AWaitingClickActsBeforeTheNextPressOrKey)
{
    const QPointF middle(row->width() / 2.0, row->height() / 2.0);
    clickAt(row, middle);
    ASSERT_EQ(toggles, 0);
    row->setFocus(Qt::TabFocusReason);
    sendKey(row, Qt::Key_Space);
    EXPECT_EQ(toggles, 2) << "the click, then Space";

    // Two plain clicks, not a double click, so nothing is opened. The count goes from 2 to 3 and
    // not to 4, because the second click is itself still waiting.
    clickAt(row, middle);
    clickAt(row, middle);
    EXPECT_EQ(toggles, 3) << "the first click acted when the second press came";
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST_F(ClickableRowTest, AClickOnTheCheckboxTogglesOnceThroughTheCheckbox)
{
    click(box);
    EXPECT_TRUE(selected);
    EXPECT_EQ(toggles, 1) << "the row does not add its own toggle";
}

TEST_F(ClickableRowTest, ADoubleClickOpensOnceAndLeavesTheSelectionAsItWas)
{
    // Runs from both starting states, as a lost or doubled toggle has to show whichever way the
    // selection stood. The recorder is emptied in each round, so the list compared below holds
    // that round's opens alone.
    for (const bool before : {false, true}) {
        if (selected != before)
            toggle();
        desktop.opened.clear();
        doubleClick(row);
        EXPECT_EQ(selected, before);
        EXPECT_EQ(row->isSelected(), before);
        EXPECT_EQ(desktop.opened, QList<FilePath>{path}) << "opened once";
    }
}

TEST_F(ClickableRowTest, WithoutADoubleClickActionBothClicksCount)
{
    // Null for receiver and method drops every connection of the signal. The row then has nothing
    // to wait for, so both clicks are counted without spinning the event loop, and on followed by
    // off ends unselected.
    QObject::disconnect(row, &ClickableRow::doubleClicked, nullptr, nullptr);
    doubleClick(row);
    EXPECT_EQ(toggles, 2);
    EXPECT_FALSE(selected);
}

TEST_F(ClickableRowTest, ARightClickOrAPressThatEndsOutsideIsNoClick)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row, &press);
    // Qt sends the release to the widget that took the press, wherever the pointer is by then. The
    // event therefore goes to the row itself, with a position 20 points past its right edge.
    const QPointF outside(row->width() + 20, 5);
    QMouseEvent release(QEvent::MouseButtonRelease, outside, row->mapToGlobal(outside), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(row, &release);
    EXPECT_EQ(toggles, 0);
}

TEST_F(ClickableRowTest, SpaceAndReturnOnTheFocusedRowToggleItHeldKeysOnce)
{
    // Reached as Tab reaches it: a move, with the ring shown.
    row->clearFocus();
    row->setFocus(Qt::TabFocusReason);
    sendKey(row, Qt::Key_Space);
    EXPECT_EQ(toggles, 1);
    sendKey(row, Qt::Key_Return);
    EXPECT_EQ(toggles, 2);
    EXPECT_EQ(defaultPresses, 0) << "the focused row takes Return before the screen's key";
    // The repeats of a held key must not flip the selection back and forth, so the count rises by
    // one, from 2 to 3.
    holdKey(row, Qt::Key_Space, 3);
    EXPECT_EQ(toggles, 3);

    defaultButton->setFocus(Qt::TabFocusReason);
    row->clearFocus();
    window->setFocus();
    sendKey(window.get(), Qt::Key_Return);
    EXPECT_EQ(defaultPresses, 1) << "without focus on the row Return is the screen's";
    EXPECT_EQ(toggles, 3);
}

// Return presses the focused row only while its ring is drawn: a row that
// has the focus with no ring shown (given by the code, not reached with Tab)
// leaves Return to the screen's default action. Space stays the row's.
TEST_F(ClickableRowTest, ReturnOnARowThatShowsNoRingIsTheScreens)
{
    // Qt sets this attribute on a window once the focus is moved by keyboard. It is cleared so
    // that a focus given by code does not bring up the ring.
    window->setAttribute(Qt::WA_KeyboardFocusChange, false);
    row->setFocus(Qt::OtherFocusReason);
    // Without the focus on the row, Return would reach the default button anyway and the test
    // would pass without showing anything.
    ASSERT_TRUE(row->hasFocus());
    sendKey(row, Qt::Key_Return);
    EXPECT_EQ(toggles, 0);
    EXPECT_EQ(defaultPresses, 1);
    sendKey(row, Qt::Key_Space);
    EXPECT_EQ(toggles, 1);
}

TEST_F(ClickableRowTest, AClickDoesNotTakeTheFocus)
{
    // Moves the focus to a known place first, so a row found focused afterwards can only have got
    // it from the click.
    window->setFocus();
    click(row);
    EXPECT_FALSE(row->hasFocus());
}

TEST_F(ClickableRowTest, AMenuActionAfterItsRowIsGoneActsOnTheCapturedValue)
{
    // The builder and each action hold copies of the path and the actions and no pointer to the
    // row, which is what lets them run after the row is deleted.
    row->setContextMenu([actions = this->actions, path = this->path](QMenu& menu) {
        menu.addAction("Open", [actions, path] { actions.callOpen(path); });
        menu.addAction("Show in Folder", [actions, path] { actions.callReveal({path}); });
        menu.addAction("Copy Path", [actions, path] { actions.callCopyPath(path); });
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), row->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(row, &event);
    // A QPointer turns null when its object is deleted, so it can tell below whether the menu went
    // away with the row.
    QPointer<QMenu> menu = row->openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(event.isAccepted());
    ASSERT_EQ(menu->actions().size(), 3);

    // The list is rebuilt while the menu is open.
    delete row;
    // toggle() writes to the row, so it can't be called from here on.
    row = nullptr;
    ASSERT_FALSE(menu.isNull()) << "the menu belongs to the window";
    menu->actions().at(1)->trigger();
    menu->actions().at(2)->trigger();
    // A list of lists, since one reveal call takes several paths: this is one call with one path.
    EXPECT_EQ(desktop.revealed, QList<QList<FilePath>>{{path}});
    EXPECT_EQ(desktop.copied, QList<FilePath>{path});
    menu->close();
}

TEST_F(ClickableRowTest, WithoutABuilderThereIsNoMenu)
{
    EXPECT_EQ(row->popUpContextMenu(QPoint()), nullptr);
    row->setContextMenu([](QMenu&) {});
    EXPECT_EQ(row->popUpContextMenu(QPoint()), nullptr) << "an empty menu is not shown";
}

TEST_F(ClickableRowTest, AssistiveTechnologySeesOneSelectableItemItCanPress)
{
    row->setAccessibleName("clip.mov, 3.4 GB, ~/Movies");
    // Qt keeps and deletes the interface, so the test must not.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(row);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::ListItem);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("clip.mov, 3.4 GB, ~/Movies"));
    ASSERT_EQ(iface->childCount(), 1) << "the checkbox stays reachable";
    EXPECT_EQ(iface->child(0)->role(), QAccessible::CheckBox);
    EXPECT_FALSE(iface->state().selected);
    EXPECT_TRUE(iface->state().focusable);

    QAccessibleActionInterface* action = iface->actionInterface();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->actionNames(),
              (QStringList{QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::setFocusAction()}))
        << "a screen reader can press the row and move the focus to it";
    // A press from assistive technology can't be the start of a double click, and the toggle is
    // counted at once, with no spinning of the event loop.
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(toggles, 1);
    EXPECT_TRUE(iface->state().selected);
}

TEST_F(ClickableRowTest, WithoutANameTheRowReadsItsTexts)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(row);
    // The name is made of the label texts in their order, joined by a comma. The checkbox is also
    // called clip.mov, but the file name is read only once.
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("clip.mov, 3.4 GB"));
}
