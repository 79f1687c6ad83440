#include "design/KVNumericText.h"

#include "design/KVAccessibility.h"
#include "design/KVAnimation.h"
#include "design/KVText.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmapCache>

#include <algorithm>
#include <utility>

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

KVNumericText::KVNumericText(const QString& text, const QFont& font, const QColor& textColor,
                             QWidget* parent)
    : QWidget(parent), current(text), color(textColor), roll(new KVAnimation(KVMotion::fade, 1.0, this))
{
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setProperty(KVText::baselineProperty, QFontMetrics(font).ascent());
    currentWidth = previousWidth = KVText::textWidth(font, current);
    KVAccessibility::setRole(this, QAccessible::StaticText);
    setAccessibleName(text);
    roll->setFrameInterval(KVMotion::smallMotionFrameMs);
    // The start of a roll looks as the text did: its first frame comes with
    // the clock.
    connect(roll, &KVAnimation::valueChanged, this, [this] {
        if (roll->value() > 0.0)
            update(rollArea());
    });
}

QRect KVNumericText::rollArea() const
{
    // The part of the text box the outgoing and incoming texts cover, with
    // room for glyphs that reach past their advance.
    const QFontMetrics metrics(font());
    const QRect box = textBox(size(), metrics.height());
    const int reach = std::max(previousWidth, currentWidth) + metrics.averageCharWidth();
    return QRect(box.left(), box.top(), std::min(box.width(), reach), box.height());
}

void KVNumericText::setText(const QString& text)
{
    if (text == current)
        return;
    previous = current;
    current = text;
    elidedWidth = -1;
    setAccessibleName(text);
    // Only a new width moves the layout; a figure of the same width repaints
    // its own rectangle alone.
    const int width = KVText::textWidth(font(), current);
    previousWidth = std::exchange(currentWidth, width);
    if (width != previousWidth)
        updateGeometry();
    pieces.clear();
    if (KVAnimation::isSeen(this)) {
        roll->jumpTo(0.0);
        roll->setTarget(1.0);
    } else {
        roll->jumpTo(1.0);
        update(rollArea());
    }
}

void KVNumericText::showText(const QString& text)
{
    setText(text);
    if (roll->value() < 1.0) {
        roll->jumpTo(1.0);
        update(rollArea());
    }
}

void KVNumericText::changeEvent(QEvent* event)
{
    // A new font moves the baseline that rows line up on.
    if (event->type() == QEvent::FontChange) {
        setProperty(KVText::baselineProperty, QFontMetrics(font()).ascent());
        currentWidth = previousWidth = KVText::textWidth(font(), current);
        elidedWidth = -1;
        pieces.clear();
        pieceStyle.clear();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void KVNumericText::setColor(const QColor& newColor)
{
    if (newColor == color)
        return;
    color = newColor;
    pieces.clear();
    pieceStyle.clear();
    update();
}

bool KVNumericText::isRolling() const
{
    return roll->value() < 1.0;
}

QSize KVNumericText::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(currentWidth, metrics.height());
}

QSize KVNumericText::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(std::min(currentWidth, KVText::textWidth(font(), QStringLiteral("…")) * 4), metrics.height());
}

const QString& KVNumericText::shownText()
{
    if (elidedWidth != width()) {
        elidedWidth = width();
        elided = QFontMetrics(font()).elidedText(current, Qt::ElideRight, elidedWidth);
    }
    return elided;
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
    if (progress >= 1.0 || currentWidth > width()) {
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, shownText());
        return;
    }
    if (pieces.empty() || pieces.front().picture.devicePixelRatio() != devicePixelRatioF())
        layOutRoll();
    drawRolling(painter, progress);
}

void KVNumericText::layOutRoll()
{
    pieces.clear();
    const QFontMetrics metrics(font());
    const QColor ink = color;
    const QFont& face = font();
    const qreal ratio = devicePixelRatioF();
    // Room around the advance for glyphs that reach past it.
    const int margin = metrics.height() / 4 + 1;
    // Digits come back all the time: their pictures are kept for every roll,
    // under the text and the style it is drawn in.
    if (pieceStyle.isEmpty() || pieceStyleRatio != ratio) {
        pieceStyle = QStringLiteral("KVNumericText/") + face.key() + QLatin1Char('/')
                     + QString::number(ink.rgba(), 16) + QLatin1Char('/') + QString::number(ratio) + QLatin1Char('/');
        pieceStyleRatio = ratio;
    }
    const QString& style = pieceStyle;
    const auto piece = [&](const QString& text, int x, Piece::Motion motion) {
        const QString key = style + text;
        QPixmap picture;
        if (!QPixmapCache::find(key, &picture)) {
            const QSize size(metrics.horizontalAdvance(text) + 2 * margin, metrics.height() + 2 * margin);
            picture = QPixmap(size * ratio);
            picture.setDevicePixelRatio(ratio);
            picture.fill(Qt::transparent);
            {
                QPainter painter(&picture);
                painter.setFont(face);
                painter.setPen(ink);
                painter.drawText(QPointF(margin, margin + metrics.ascent()), text);
            }
            QPixmapCache::insert(key, picture);
        }
        pieces.push_back(Piece{picture, QPointF(x - margin, -margin - metrics.ascent()), motion});
    };
    const auto hasSurrogates = [](const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
    };
    if (previous.size() != current.size() || hasSurrogates(previous) || hasSurrogates(current)) {
        piece(previous, 0, Piece::Motion::leaves);
        piece(current, 0, Piece::Motion::arrives);
        return;
    }
    for (qsizetype i = 0; i < current.size(); ++i) {
        const int newX = metrics.horizontalAdvance(current.left(i));
        if (previous[i] == current[i]) {
            piece(QString(current[i]), newX, Piece::Motion::stays);
            continue;
        }
        piece(QString(previous[i]), metrics.horizontalAdvance(previous.left(i)), Piece::Motion::leaves);
        piece(QString(current[i]), newX, Piece::Motion::arrives);
    }
}

void KVNumericText::drawRolling(QPainter& painter, double progress) const
{
    const QFontMetrics metrics(font());
    const QRect box = textBox(size(), metrics.height());
    const int baseline = box.top() + (box.height() - metrics.height()) / 2 + metrics.ascent();
    const double shift = travel * metrics.height();
    for (const Piece& piece : pieces) {
        double dy = 0.0;
        double opacity = 1.0;
        if (piece.motion == Piece::Motion::leaves) {
            dy = -shift * progress;
            opacity = 1.0 - progress;
        } else if (piece.motion == Piece::Motion::arrives) {
            dy = shift * (1.0 - progress);
            opacity = progress;
        }
        painter.setOpacity(opacity);
        painter.drawPixmap(piece.offset + QPointF(0.0, baseline + dy), piece.picture);
    }
    painter.setOpacity(1.0);
}
