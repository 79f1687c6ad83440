#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

// One line of a painted row: its text cut to the width it gets, as the
// design's elided labels cut it, and drawn on the line's baseline.
namespace RowText {

// `text` as shown in `width` points of `font`: whole when it fits, else cut
// with "…" at `mode` (the middle keeps the start and the end).
QString elided(const QString& text, const QFont& font, int width, Qt::TextElideMode mode);

// The height of one line of `font` (the height of a label of it).
int lineHeight(const QFont& font);

// Draws `text` cut to `rect`'s width, vertically centred in `rect` as a label
// of that height draws it.
void draw(QPainter& painter, const QRect& rect, const QString& text, const QFont& font, const QColor& color,
          Qt::TextElideMode mode);

} // namespace RowText
