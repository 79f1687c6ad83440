#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QPushButton;
class QWidget;

// The keyboard actions of an in-window sheet. A sheet marks its buttons, and
// KVSheetPresenter presses them: Escape (and a click on the dimmer) the cancel
// or close button, Return and Enter the default (confirming) button while it
// is enabled and the focus is on no other button (a focused button takes
// Return itself). The sheet opens with the focus on its default button. A
// sheet has at most one of each that is shown.
namespace KVSheetActions {

void setCancelButton(QAbstractButton* button);
void setDefaultButton(QAbstractButton* button);

// A button titled `title` (shown as written: an '&' is no mnemonic) that
// calls `onClick` on every click: the cancel button in the secondary style,
// the default button in the primary style, each marked as above.
QPushButton* makeCancelButton(const QString& title, std::function<void()> onClick);
QPushButton* makeDefaultButton(const QString& title, std::function<void()> onClick);

// The first shown button inside `sheet` marked as cancel or as default, or
// nullptr.
QAbstractButton* cancelButton(const QWidget* sheet);
QAbstractButton* defaultButton(const QWidget* sheet);

} // namespace KVSheetActions
