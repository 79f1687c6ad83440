#pragma once

#include <QFont>
#include <QString>

// The font tokens. Every text of the design system uses one of these six; sizes
// are pixel sizes (one point of the design = one logical pixel).
//
// The UI face is Open Sans, embedded by KVTheme::install(). Its digits are
// tabular by default, so changing counts do not shift. Open Sans has no medium
// weight: medium is drawn semibold.
//
// Each token is built once, on first read, and shared; read them after the
// QApplication exists.
namespace KVFont {

const QFont& display();       // 32, bold: the large value of a metric block
const QFont& title();         // 20, semibold: screen and sheet titles
const QFont& headline();      // 13, semibold: section and notice titles, button labels
const QFont& body();          // 13, regular: running text, subtitles, messages
const QFont& caption();       // 11, regular: pills, notice lines, legends
const QFont& captionMedium(); // 11, medium (semibold): chips, tabs, small icons

// The family of the embedded UI face.
QString family();

// A font of the UI face at `pixelSize` and `weight`, for the rare text whose
// size is a view's own rather than a token.
QFont make(int pixelSize, QFont::Weight weight);

} // namespace KVFont
