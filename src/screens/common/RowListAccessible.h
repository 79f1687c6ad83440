#pragma once

// What assistive technology sees of a RowListView: a list (or a tree) named
// by the view's accessible name, whose children are its rows in visual order.
// A row reads the model's Qt::AccessibleTextRole (else its display text) as
// its name and Qt::AccessibleDescriptionRole as its hint; its states are
// focused (the focused row of the focused list), selected (RowRoles::selected),
// checked or mixed (Qt::CheckStateRole) and expanded or collapsed
// (RowRoles::expanded); its actions are Press (what a click on the row does)
// and, on a row with a checkbox, Toggle (what a click on the checkbox does).
namespace RowListAccessible {

// Registers the interfaces with Qt (once; RowListView does it).
void install();

} // namespace RowListAccessible
