#pragma once

class QKeyEvent;

// What a key pressed on a focused list of rows does, decided from the key
// and the facts of the list and its focused row alone (no widget):
//
//  - Space: a single click still waiting for a second one acts first; then
//    the checkbox of the focused row is pressed (its body when it has none);
//  - Return and Enter reach the list only when the screen's default action
//    (ScreenKey) took none; they press the focused row when it has no
//    checkbox (a tick is Space's alone) and the rows are pressable, and else
//    go on to the list's parent;
//  - the Menu key and Shift+F10 open the focused row's menu;
//  - Left and Right without modifiers collapse and expand the focused row
//    when it holds others;
//  - Up and Down with no focused row focus the first row;
//  - every other key is the list's own (moving the focused row).
//
// Space, the menu keys, Left and Right are taken even when they do nothing
// (no focused row, a row that holds nothing). Space and the menu keys are
// taken before any shortcut of the window (takesBeforeShortcuts).
struct RowKeyAction {
    enum class Does {
        // The list's own handling (moving the focused row).
        passOn,
        // Not taken: it goes on to the list's parent.
        leave,
        // Taken, and nothing happens.
        nothing,
        pressBody,
        pressCheckbox,
        openMenu,
        collapse,
        expand,
        focusFirstRow,
    };

    // The facts of the list, and of its focused row, a key acts on.
    struct Facts {
        bool listHasRows = false;
        bool hasFocusedRow = false;
        bool hasCheckbox = false;
        // The row holds others (RowRoles::expanded).
        bool isExpandable = false;
        bool arePressable = true;
    };

    Does does = Does::passOn;
    // A single click still waiting for a second one acts before the key does.
    bool endsWaitingClick = false;

    static RowKeyAction of(const QKeyEvent& key, const Facts& facts);
    // Whether the focused list takes `key` before the window's shortcuts do.
    static bool takesBeforeShortcuts(const QKeyEvent& key);

    bool operator==(const RowKeyAction&) const = default;
};
