/*
 * Checks the table that turns a key press and a few facts about a list into what the list should
 * do. RowKeyAction::of gets the key and the facts and returns an action, with a flag that says
 * whether a waiting click has to act first. A separate question, takesBeforeShortcuts, looks at
 * the key alone and decides whether the list claims it ahead of the window's shortcuts. Both tests
 * work on plain values, so no list or window is needed.
 */
#include "screens/common/RowKeyAction.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <ostream>

using Does = RowKeyAction::Does;

namespace {

// Gives failure messages a readable name in place of a number.
const char* nameOf(Does does)
{
    switch (does) {
    case Does::passOn:
        return "passOn";
    case Does::leave:
        return "leave";
    case Does::nothing:
        return "nothing";
    case Does::pressBody:
        return "pressBody";
    case Does::pressCheckbox:
        return "pressCheckbox";
    case Does::openMenu:
        return "openMenu";
    case Does::collapse:
        return "collapse";
    case Does::expand:
        return "expand";
    case Does::focusFirstRow:
        return "focusFirstRow";
    }
    // Reached only by a value outside the enumeration. Without a default case, compilers can warn
    // when a new value is not handled above.
    return "?";
}

QKeyEvent key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return QKeyEvent(QEvent::KeyPress, code, modifiers);
}

// Lists with rows and the focused row they have, if any.
const RowKeyAction::Facts plainRow{.listHasRows = true, .hasFocusedRow = true};
// Differs from the plain row in the checkbox alone, which moves Space from the body to the
// checkbox and stops Return from pressing.
const RowKeyAction::Facts tickableRow{.listHasRows = true, .hasFocusedRow = true, .hasCheckbox = true};
const RowKeyAction::Facts expandableRow{.listHasRows = true, .hasFocusedRow = true, .isExpandable = true};
// Affects Return but not Space: Return leaves such a row alone, while Space still presses its
// body.
const RowKeyAction::Facts unpressableRow{.listHasRows = true, .hasFocusedRow = true, .arePressable = false};
// Not the same as empty facts: here Down can focus the first row, while a list without rows has
// none to focus and passes the key on.
const RowKeyAction::Facts noFocusedRow{.listHasRows = true};

} // namespace

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RowKeyAction, outside the unnamed one, and be declared before the comparisons that print it.
void PrintTo(const RowKeyAction& action, std::ostream* os)
{
    *os << nameOf(action.does) << (action.endsWaitingClick ? " after the waiting click" : "");
}

TEST(RowKeyAction, EachKeyActsOnTheFocusedRowAsItsFactsAllow)
{
    struct Case {
        const char* what;
        QKeyEvent key;
        RowKeyAction::Facts facts;
        RowKeyAction action;
    };
    // Three results look alike but differ. With nothing the key is taken and has no effect, with
    // passOn it goes to the list's own handling, and with leave a Return that cannot press a row
    // is not used by the row. The keypad modifier is ignored, since Qt sets it for the keypad's
    // Enter, while Shift, or Ctrl on Return, makes it another key. An action written without a
    // second value does not end the waiting click; in this table Space alone does, even when no
    // row has the focus.
    const Case cases[] = {
        {"Space ticks a row with a checkbox", key(Qt::Key_Space), tickableRow, {Does::pressCheckbox, true}},
        {"Space presses a row without one", key(Qt::Key_Space), plainRow, {Does::pressBody, true}},
        {"Space presses even rows that are not pressable", key(Qt::Key_Space), unpressableRow, {Does::pressBody, true}},
        {"Space on the keypad is Space",
         key(Qt::Key_Space, Qt::KeypadModifier),
         tickableRow,
         {Does::pressCheckbox, true}},
        {"Space with no focused row still ends the waiting click",
         key(Qt::Key_Space),
         noFocusedRow,
         {Does::nothing, true}},
        {"Shift+Space is not Space", key(Qt::Key_Space, Qt::ShiftModifier), tickableRow, {Does::passOn}},
        {"Return presses a row without a checkbox", key(Qt::Key_Return), plainRow, {Does::pressBody}},
        {"Enter is Return", key(Qt::Key_Enter, Qt::KeypadModifier), plainRow, {Does::pressBody}},
        {"Return never ticks", key(Qt::Key_Return), tickableRow, {Does::leave}},
        {"Return leaves rows that are not pressable", key(Qt::Key_Return), unpressableRow, {Does::leave}},
        {"Return with no focused row leaves", key(Qt::Key_Return), noFocusedRow, {Does::leave}},
        {"Ctrl+Return is not Return", key(Qt::Key_Return, Qt::ControlModifier), plainRow, {Does::passOn}},
        {"the Menu key opens the menu", key(Qt::Key_Menu), plainRow, {Does::openMenu}},
        {"Shift+F10 opens the menu", key(Qt::Key_F10, Qt::ShiftModifier), tickableRow, {Does::openMenu}},
        {"F10 alone is not the menu key", key(Qt::Key_F10), plainRow, {Does::passOn}},
        {"the menu key with no focused row is taken", key(Qt::Key_Menu), noFocusedRow, {Does::nothing}},
        {"Right expands", key(Qt::Key_Right), expandableRow, {Does::expand}},
        {"Left collapses", key(Qt::Key_Left), expandableRow, {Does::collapse}},
        {"Right on a row that holds nothing is taken", key(Qt::Key_Right), plainRow, {Does::nothing}},
        {"Left with no focused row is taken", key(Qt::Key_Left), noFocusedRow, {Does::nothing}},
        {"Shift+Right is the list's own", key(Qt::Key_Right, Qt::ShiftModifier), expandableRow, {Does::passOn}},
        {"Down with no focused row focuses the first", key(Qt::Key_Down), noFocusedRow, {Does::focusFirstRow}},
        {"Up with no focused row focuses the first", key(Qt::Key_Up), noFocusedRow, {Does::focusFirstRow}},
        {"Down in an empty list is the list's own", key(Qt::Key_Down), RowKeyAction::Facts{}, {Does::passOn}},
        {"Down from a focused row moves it", key(Qt::Key_Down), plainRow, {Does::passOn}},
        {"End moves the focused row", key(Qt::Key_End), noFocusedRow, {Does::passOn}},
        {"Tab is the list's own", key(Qt::Key_Tab), plainRow, {Does::passOn}},
    };
    // The whole action is compared, so a wrong waiting click flag fails as well as a wrong deed.
    for (const Case& each : cases)
        EXPECT_EQ(RowKeyAction::of(each.key, each.facts), each.action) << each.what;
}

TEST(RowKeyAction, SpaceAndTheMenuKeysAloneAreTakenBeforeTheWindowsShortcuts)
{
    EXPECT_TRUE(RowKeyAction::takesBeforeShortcuts(key(Qt::Key_Space)));
    EXPECT_TRUE(RowKeyAction::takesBeforeShortcuts(key(Qt::Key_Menu)));
    EXPECT_TRUE(RowKeyAction::takesBeforeShortcuts(key(Qt::Key_F10, Qt::ShiftModifier)));
    // Return can press a focused row, but only once the window's shortcuts have let it through.
    EXPECT_FALSE(RowKeyAction::takesBeforeShortcuts(key(Qt::Key_Return))) << "the screen's default action comes first";
    // Modifiers count here as they do in the table above: Space with Ctrl is not claimed.
    EXPECT_FALSE(RowKeyAction::takesBeforeShortcuts(key(Qt::Key_Space, Qt::ControlModifier)));
    EXPECT_FALSE(RowKeyAction::takesBeforeShortcuts(key(Qt::Key_Down)));
}
