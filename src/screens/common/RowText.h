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

// The common middle of a painted row: two lines of text (the name over a
// detail) from `textLeft`, and a size text `sizeWidth` wide ending at
// `sizeRight`, at least `gap` after the texts (the texts give way first),
// all centred on the middle of `inner`.
struct RowTextColumns {
    QRect top;
    QRect bottom;
    QRect size;

    static RowTextColumns place(const QRect& inner, int textLeft, int sizeRight, int sizeWidth, const QFont& topFont,
                                const QFont& bottomFont, const QFont& sizeFont, int gap = 24);
    // place() with the fonts of a file's row: the name in body, its detail
    // in caption, the size in body.
    static RowTextColumns placeFileTexts(const QRect& inner, int textLeft, int sizeRight, int sizeWidth);

    // A square of `side` points from `left`, centred on the middle of
    // `inner`: a checkbox, badge or icon before a row's texts.
    static QRect squareAt(const QRect& inner, int left, int side);
};
