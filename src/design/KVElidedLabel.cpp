/*
 * Draws one line of text, cut to the current width at each paint, while text() keeps the whole
 * string. The size hints measure that whole string, so the preferred width does not shrink once
 * the text is elided.
 */
#include "design/KVElidedLabel.h"

#include "design/KVText.h"

#include <QFontMetrics>
#include <QPainter>

KVElidedLabel::KVElidedLabel(const QString& text, const QFont& font, const QColor& color, Qt::TextElideMode elideMode,
                             QWidget* parent)
    : KVStaticTextWidget(text, font, QFontMetrics(font).ascent(), parent), color_(color), mode(elideMode)
{
    // The fixed height holds the widget at the font's height, where the painted baseline equals
    // the ascent handed to the base class.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void KVElidedLabel::setColor(const QColor& color)
{
    color_ = color;
    update();
}

QString KVElidedLabel::shownText(int width) const
{
    return QFontMetrics(font()).elidedText(text(), mode, std::max(width, 0));
}

QSize KVElidedLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(KVText::textWidth(font(), text()), metrics.height());
}

QSize KVElidedLabel::minimumSizeHint() const
{
    // Room for the ellipsis and a little of the text; never more than the text.
    const QFontMetrics metrics(font());
    const int least = KVText::textWidth(font(), QStringLiteral("…")) * 3;
    return QSize(std::min(KVText::textWidth(font(), text()), least), metrics.height());
}

void KVElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(color_);
    const QFontMetrics metrics(font());
    // Centres the line in a taller widget: height 30 with font height 18 and ascent 14 puts the
    // baseline at 6 + 14 = 20.
    const int baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    painter.drawText(QPointF(0, baseline), shownText(width()));
}
