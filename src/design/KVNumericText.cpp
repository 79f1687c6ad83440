#include "design/KVNumericText.h"

#include "design/KVAccessibility.h"
#include "design/KVAnimation.h"
#include "design/KVText.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {
// How far a rolling character travels, as a share of the line height: a whole
// line, so the outgoing and incoming texts are always a line apart.
constexpr double travel = 1.0;
} // namespace

QRect KVNumericText::textBox(const QSize& slot, int lineHeight)
{
    const int width = std::max(slot.width(), 0);
    const int slotHeight = std::max(slot.height(), 0);
    const int height = std::clamp(lineHeight, 0, slotHeight);
    return QRect(0, (slotHeight - height) / 2, width, height);
}

KVNumericText::KVNumericText(const QString& text, const QFont& font, const QColor& color,
                             QWidget* parent)
    : QWidget(parent), current(text), color(color), roll(new KVAnimation(KVMotion::fade, 1.0, this))
{
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setProperty(KVText::baselineProperty, QFontMetrics(font).ascent());
    KVAccessibility::setRole(this, QAccessible::StaticText);
    setAccessibleName(text);
    connect(roll, &KVAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void KVNumericText::setText(const QString& text)
{
    if (text == current)
        return;
    // Only a new width moves the layout; a figure of the same width repaints
    // its own rectangle alone.
    const bool newWidth = KVText::textWidth(font(), text) != KVText::textWidth(font(), current);
    previous = current;
    current = text;
    setAccessibleName(text);
    if (newWidth)
        updateGeometry();
    roll->jumpTo(0.0);
    roll->setTarget(1.0);
    update();
}

void KVNumericText::changeEvent(QEvent* event)
{
    // A new font moves the baseline that rows line up on.
    if (event->type() == QEvent::FontChange) {
        setProperty(KVText::baselineProperty, QFontMetrics(font()).ascent());
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void KVNumericText::setColor(const QColor& newColor)
{
    if (newColor == color)
        return;
    color = newColor;
    update();
}

bool KVNumericText::isRolling() const
{
    return roll->value() < 1.0;
}

QSize KVNumericText::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(KVText::textWidth(font(), current), metrics.height());
}

QSize KVNumericText::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(std::min(KVText::textWidth(font(), current), KVText::textWidth(font(), QStringLiteral("…")) * 4),
                 metrics.height());
}

void KVNumericText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(color);
    const QFontMetrics metrics(font());
    const QRect box = textBox(size(), metrics.height());
    painter.setClipRect(box);
    const double progress = roll->value();
    if (progress >= 1.0 || KVText::textWidth(font(), current) > width()) {
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(current, Qt::ElideRight, width()));
        return;
    }
    drawRolling(painter, progress);
}

void KVNumericText::drawRolling(QPainter& painter, double progress) const
{
    const QFontMetrics metrics(font());
    const QRect box = textBox(size(), metrics.height());
    const int baseline = box.top() + (box.height() - metrics.height()) / 2 + metrics.ascent();
    const double shift = travel * metrics.height();
    auto draw = [&](const QString& text, double x, double dy, double opacity) {
        painter.setOpacity(opacity);
        painter.drawText(QPointF(x, baseline + dy), text);
    };
    const auto hasSurrogates = [](const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
    };
    if (previous.size() != current.size() || hasSurrogates(previous) || hasSurrogates(current)) {
        draw(previous, 0, -shift * progress, 1.0 - progress);
        draw(current, 0, shift * (1.0 - progress), progress);
        painter.setOpacity(1.0);
        return;
    }
    for (qsizetype i = 0; i < current.size(); ++i) {
        const double newX = metrics.horizontalAdvance(current.left(i));
        if (previous[i] == current[i]) {
            draw(QString(current[i]), newX, 0, 1.0);
            continue;
        }
        const double oldX = metrics.horizontalAdvance(previous.left(i));
        draw(QString(previous[i]), oldX, -shift * progress, 1.0 - progress);
        draw(QString(current[i]), newX, shift * (1.0 - progress), progress);
    }
    painter.setOpacity(1.0);
}
