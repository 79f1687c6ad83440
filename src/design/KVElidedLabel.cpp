#include "design/KVElidedLabel.h"

#include "design/KVAccessibility.h"
#include "design/KVText.h"

#include <QFontMetrics>
#include <QPainter>

KVElidedLabel::KVElidedLabel(const QString& text, const QFont& font, const QColor& color,
                             Qt::TextElideMode elideMode, QWidget* parent)
    : QWidget(parent), text_(text), color_(color), mode(elideMode)
{
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setProperty(KVText::baselineProperty, QFontMetrics(font).ascent());
    KVAccessibility::setRole(this, QAccessible::StaticText);
    setAccessibleName(text);
}

void KVElidedLabel::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void KVElidedLabel::setColor(const QColor& color)
{
    color_ = color;
    update();
}

QString KVElidedLabel::shownText(int width) const
{
    return QFontMetrics(font()).elidedText(text_, mode, std::max(width, 0));
}

QSize KVElidedLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(KVText::textWidth(font(), text_), metrics.height());
}

QSize KVElidedLabel::minimumSizeHint() const
{
    // Room for the ellipsis and a little of the text; never more than the text.
    const QFontMetrics metrics(font());
    const int least = KVText::textWidth(font(), QStringLiteral("…")) * 3;
    return QSize(std::min(KVText::textWidth(font(), text_), least), metrics.height());
}

void KVElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(color_);
    const QFontMetrics metrics(font());
    const int baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    painter.drawText(QPointF(0, baseline), shownText(width()));
}
