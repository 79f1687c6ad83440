#pragma once

#include <QPalette>

// Start-up of the design system. The application and every test program that
// builds views call KVTheme::install() once, after creating the QApplication
// and before building any view.
namespace KVTheme {

// Registers the embedded UI and symbol fonts and the accessibility rules of
// the KV views, and gives the whole application the dark palette and the body
// font, so that plain Qt widgets (tooltips, scroll bars, text fields) match.
// Safe to call again. Returns false when an embedded font could not be loaded.
bool install();

// The application palette built from the colour tokens.
QPalette palette();

} // namespace KVTheme
