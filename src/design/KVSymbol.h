#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// Symbols by name. Views and models name their symbols ("magnifyingglass",
// "info.circle"); this is the single place that maps a name to a glyph of the
// embedded Material Icons font.
//
// Sizing: a symbol "at 11 points" is drawn so that its body, not its font box,
// is 11 points tall. Material Icons draws each symbol in the middle 20/24 of
// its em square, so the icon font is set 24/20 times the nominal size.
//
// The icon font has a single weight: a symbol asked for in a heavier weight is
// drawn in that weight.
namespace KVSymbol {

// The glyph for `name`, or an empty string for a name the table does not know
// (nothing is drawn then).
QString glyph(const QString& name);

// Every symbol name the table knows, in table order.
QStringList names();

// The icon font for symbols of nominal size `size` (points).
QFont font(double size);

// The family of the embedded icon font.
QString family();

} // namespace KVSymbol
