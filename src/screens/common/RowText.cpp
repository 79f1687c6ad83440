#include "screens/common/RowText.h"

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
    const int baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
    painter.drawText(QPointF(rect.left(), baseline), elided(text, font, rect.width(), mode));
}

} // namespace RowText
