#pragma once

// The look of the whole application: Qt's Fusion style under the theme's
// dark palette, so stock controls (the settings panes' switches, pickers,
// fields and tabs) are dark on every desktop.
namespace ApplicationStyle {

// Sets the Fusion style (DeferredIconsStyle), then installs the theme (KVTheme::install(): fonts,
// accessibility rules, palette). Call once at start-up, after creating the
// QApplication and before building any view, so that the button styles of
// the design system are created over it. Returns false when an embedded font
// could not be loaded.
bool install();

} // namespace ApplicationStyle
