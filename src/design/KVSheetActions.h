#pragma once

class QAbstractButton;
class QWidget;

// The keyboard actions of an in-window sheet. A sheet marks its buttons, and
// KVSheetPresenter presses them: Escape (and a click on the dimmer) the cancel
// or close button, Return and Enter the default (confirming) button while it
// is enabled. A sheet has at most one of each that is shown.
namespace KVSheetActions {

void setCancelButton(QAbstractButton* button);
void setDefaultButton(QAbstractButton* button);

// The first shown button inside `sheet` marked as cancel or as default, or
// nullptr.
QAbstractButton* cancelButton(const QWidget* sheet);
QAbstractButton* defaultButton(const QWidget* sheet);

} // namespace KVSheetActions
