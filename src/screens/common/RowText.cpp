/*
 * Measures, cuts and places the texts of a painted row. The drawing and the column placement both
 * take their line height from the same font metrics, so a line drawn in its column's rectangle
 * fills it exactly in height. Widths that run out shrink to zero instead of going negative.
 */
#include "screens/common/RowText.h"

#include "design/KVFont.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace RowText {

QString elided(const QString& text, const QFont& font, int width, Qt::TextElideMode mode)
{
    return QFontMetrics(font).elidedText(text, mode, std::max(width, 0));
}

int lineHeight(const QFont& font)
{
    return QFontMetrics(font).height();
}

void draw(QPainter& painter, const QRect& rect, const QString& text, const QFont& font, const QColor& color,
          Qt::TextElideMode mode)
{
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(color);
    // drawText with a point takes the baseline, not the top: with top 10, height 30, a line height
    // of 20 and an ascent of 15, it is 10 + 5 + 15 = 30.
    const int baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
    painter.drawText(QPointF(rect.left(), baseline), elided(text, font, rect.width(), mode));
}

} // namespace RowText

RowTextColumns RowTextColumns::place(const QRect& inner, int textLeft, int sizeRight, int sizeWidth,
                                     const QFont& topFont, const QFont& bottomFont, const QFont& sizeFont, int gap)
{
    const int middle = inner.top() + inner.height() / 2;
    // The right edge is inclusive, hence the + 1: sizeRight 199 and sizeWidth 50 give 150, and
    // with textLeft 40 and gap 24 the texts get 86. A sizeWidth of 200 is held at textLeft, so the
    // size is cut to 160 and the texts get 0.
    const int sizeLeft = std::max(textLeft, sizeRight + 1 - sizeWidth);
    const int topHeight = RowText::lineHeight(topFont);
    const int bottomHeight = RowText::lineHeight(bottomFont);
    const int sizeHeight = RowText::lineHeight(sizeFont);
    const int textTop = inner.top() + (inner.height() - topHeight - bottomHeight) / 2;
    const int textWidth = std::max(0, sizeLeft - gap - textLeft);
    RowTextColumns columns;
    columns.top = QRect(textLeft, textTop, textWidth, topHeight);
    columns.bottom = QRect(textLeft, textTop + topHeight, textWidth, bottomHeight);
    columns.size = QRect(sizeLeft, middle - sizeHeight / 2, std::min(sizeWidth, sizeRight + 1 - sizeLeft), sizeHeight);
    return columns;
}

RowTextColumns RowTextColumns::placeFileTexts(const QRect& inner, int textLeft, int sizeRight, int sizeWidth)
{
    return place(inner, textLeft, sizeRight, sizeWidth, KVFont::body(), KVFont::caption(), KVFont::body());
}

QRect RowTextColumns::squareAt(const QRect& inner, int left, int side)
{
    const int middle = inner.top() + inner.height() / 2;
    return QRect(left, middle - side / 2, side, side);
}
