/*
 * Turns a key and the facts of the list into one action through a chain of tests in which the
 * first match returns.
 */
#include "screens/common/RowKeyAction.h"

#include "screens/common/RowKeys.h"

RowKeyAction RowKeyAction::of(const QKeyEvent& key, const Facts& facts)
{
    if (RowKeys::isSpace(&key)) {
        if (!facts.hasFocusedRow)
            return {Does::nothing, true};
        // The second value sets endsWaitingClick, which stays false for the other keys.
        return {facts.hasCheckbox ? Does::pressCheckbox : Does::pressBody, true};
    }
    if (RowKeys::isReturn(&key))
        return {facts.hasFocusedRow && facts.arePressable && !facts.hasCheckbox ? Does::pressBody : Does::leave};
    if (RowKeys::isMenu(&key))
        return {facts.hasFocusedRow ? Does::openMenu : Does::nothing};
    if ((key.key() == Qt::Key_Left || key.key() == Qt::Key_Right) && RowKeys::modifiers(&key) == Qt::NoModifier) {
        if (!facts.hasFocusedRow || !facts.isExpandable)
            return {Does::nothing};
        return {key.key() == Qt::Key_Right ? Does::expand : Does::collapse};
    }
    // Modifiers are not looked at here, so Shift+Down focuses the first row too; an empty list
    // passes the key on.
    if (!facts.hasFocusedRow && facts.listHasRows && (key.key() == Qt::Key_Down || key.key() == Qt::Key_Up))
        return {Does::focusFirstRow};
    return {Does::passOn};
}

bool RowKeyAction::takesBeforeShortcuts(const QKeyEvent& key)
{
    return RowKeys::isSpace(&key) || RowKeys::isMenu(&key);
}
