#pragma once

// What assistive technology sees of a SettingsRowList: its rows view's
// children are the rows made, in list order, whatever order they were made
// in (a row scrolled back into reach, or of a rule added at the top, is made
// after the others).
class SettingsRowList;

namespace SettingsRowsAccessible {

// Registers the interface with Qt (once) and gives it to `list`'s rows view,
// also when Qt made one for it before (SettingsRowList does it as it is made).
void attach(const SettingsRowList* list);

} // namespace SettingsRowsAccessible
