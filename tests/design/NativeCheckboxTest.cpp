// The checkbox shows the owner's state, reports user clicks only, and tells
// screen readers its label and state.
#include "DesignTestSupport.h"
#include "AccessibleTree.h"

#include "design/NativeCheckbox.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>

using namespace DesignTestSupport;
using State = NativeCheckbox::State;

// Exercises a one-way contract: state enters the checkbox through the constructor or setState, and
// user input leaves it as a toggleRequested signal. The box keeps its state until the owner
// answers that signal with setState. Tests that send input or owner updates count the signals in a
// local int captured by reference, then compare the count with checkState. They render the box
// before sending it a click, a key press or an accessible action.
class NativeCheckboxTest : public DesignTest {};

TEST_F(NativeCheckboxTest, ShowsTheStateItIsGiven)
{
    struct Case {
        State state;
        Qt::CheckState shown;
        bool mixedAllowed;
    };
    const std::vector<Case> cases{{State::off, Qt::Unchecked, false},
                                  {State::mixed, Qt::PartiallyChecked, true},
                                  {State::on, Qt::Checked, false}};
    for (const Case& c : cases) {
        NativeCheckbox fresh(c.state, "Select");
        EXPECT_EQ(fresh.checkState(), c.shown);
        EXPECT_EQ(fresh.isTristate(), c.mixedAllowed);
        // The same after an update from each other state.
        for (State before : {State::off, State::mixed, State::on}) {
            // A QCheckBox that is set to partially checked also becomes tristate and stays so.
            // Going from mixed to on or off must therefore clear that flag as well as change the
            // check state.
            NativeCheckbox box(before, "Select");
            box.setState(c.state);
            EXPECT_EQ(box.checkState(), c.shown);
            EXPECT_EQ(box.isTristate(), c.mixedAllowed);
        }
    }
}

TEST_F(NativeCheckboxTest, ClicksReportToTheOwnerAndNeverChangeTheBoxByThemselves)
{
    for (State state : {State::off, State::mixed, State::on}) {
        int toggles = 0;
        NativeCheckbox box(state, "Select");
        QObject::connect(&box, &NativeCheckbox::toggleRequested, [&] { ++toggles; });
        render(&box);
        // Three clicks are a full cycle of a tristate QCheckBox. The state is compared after each
        // one, because a box that advanced by itself would be back at its start after the third.
        for (int i = 1; i <= 3; ++i) {
            click(&box);
            EXPECT_EQ(toggles, i);
            EXPECT_EQ(box.checkState(), NativeCheckbox::controlState(state)) << "an on or off box never reaches mixed";
        }
    }
}

TEST_F(NativeCheckboxTest, OwnerUpdatesAreNotClicks)
{
    int toggles = 0;
    NativeCheckbox box(State::off, "Select");
    QObject::connect(&box, &NativeCheckbox::toggleRequested, [&] { ++toggles; });
    render(&box);
    box.setState(State::on);
    box.setState(State::mixed);
    box.setState(State::off);
    box.setLabel("Select Xcode.dmg");
    EXPECT_EQ(toggles, 0);

    // The owner's usual loop: a click, the owner's new state shown.
    State model = State::mixed;
    box.setState(model);
    // Drops the handler that only counts. With both connected, each click would count twice and
    // the two clicks below would give 4.
    QObject::disconnect(&box, &NativeCheckbox::toggleRequested, nullptr, nullptr);
    QObject::connect(&box, &NativeCheckbox::toggleRequested, [&] {
        ++toggles;
        // Starting from mixed, the first click gives on and the second gives off. setState runs
        // inside the signal, so the box must still show the new state once its click handling has
        // finished.
        model = model == State::on ? State::off : State::on;
        box.setState(model);
    });
    click(&box);
    EXPECT_EQ(box.checkState(), Qt::Checked);
    EXPECT_FALSE(box.isTristate());
    click(&box);
    EXPECT_EQ(box.checkState(), Qt::Unchecked);
    EXPECT_EQ(toggles, 2) << "the owner's handler runs, once per click";
}

TEST_F(NativeCheckboxTest, SpaceTogglesWithKeyboardFocus)
{
    int toggles = 0;
    NativeCheckbox box(State::on, "Select");
    QObject::connect(&box, &NativeCheckbox::toggleRequested, [&] { ++toggles; });
    render(&box);
    EXPECT_EQ(box.focusPolicy(), Qt::TabFocus);
    pressKey(&box, Qt::Key_Space, " ");
    EXPECT_EQ(toggles, 1);
    // No handler answers with setState here, so the box stays on.
    EXPECT_EQ(box.checkState(), Qt::Checked);
}

TEST_F(NativeCheckboxTest, ScreenReadersSeeLabelStateAndAToggle)
{
    int toggles = 0;
    NativeCheckbox box(State::mixed, "Select Old Downloads");
    QObject::connect(&box, &NativeCheckbox::toggleRequested, [&] { ++toggles; });
    render(&box);
    QAccessibleInterface* iface = accessible(&box);
    EXPECT_EQ(iface->role(), QAccessible::CheckBox);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Select Old Downloads"));
    EXPECT_TRUE(iface->state().checkable);
    EXPECT_TRUE(iface->state().checkStateMixed);
    // The same interface pointer is read again after each update, so its state and name must
    // follow the box.
    box.setState(State::on);
    EXPECT_TRUE(iface->state().checked);
    EXPECT_FALSE(iface->state().checkStateMixed);
    box.setLabel("Select Xcode.dmg");
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Select Xcode.dmg"));

    // The toggle a screen reader offers acts as a click.
    QAccessibleActionInterface* actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_FALSE(actions->actionNames().isEmpty());
    actions->doAction(actions->actionNames().first());
    // Delivers pending events before the count is read.
    QApplication::processEvents();
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(box.checkState(), Qt::Checked) << "the owner decides what it shows";
}

TEST_F(NativeCheckboxTest, KeepsItsSizeAndShowsNoText)
{
    for (int width : {12, 400}) {
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout hands the box to row as its parent, and row deletes it at the end of each
        // pass.
        auto* box = new NativeCheckbox(State::off, "Select");
        layout->addWidget(box);
        layout->addStretch(1);
        render(&row, QSize(width, 28));
        EXPECT_EQ(box->width(), NativeCheckbox::side) << width;
        EXPECT_TRUE(box->text().isEmpty());
    }
}
