#include "design/KVNumericText.h"

#include "design/KVAccessibility.h"
#include "design/KVAnimation.h"
#include "design/KVFrameClock.h"
#include "design/KVText.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmapCache>

#include <algorithm>
#include <cmath>
#include <limits>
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

KVNumericText::KVNumericText(const QString& text, const QFont& font, const QColor& textColor, QWidget* parent)
    : QWidget(parent), text_(text), color(textColor), roll(new KVAnimation(KVMotion::fade, 1.0, this))
{
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setProperty(KVText::baselineProperty, QFontMetrics(font).ascent());
    measureFont();
    currentWidth = previousWidth = KVText::textWidth(font, text_);
    KVAccessibility::setRole(this, QAccessible::StaticText);
    roll->setFrameInterval(KVMotion::smallMotionFrameMs);
    hintedWidth = currentWidth;
    connect(roll, &KVAnimation::finished, this, &KVNumericText::fitWidth);
    // A roll's frames show it on its way; at 0 it looks as the text did.
    connect(roll, &KVAnimation::valueChanged, this, [this] {
        if (roll->value() > 0.0)
            update(rollArea());
    });
}

namespace {
// Room around a character's advance for glyphs that reach past it, for a
// font whose lines are `lineHeight` high.
int glyphMargin(int lineHeight)
{
    return lineHeight / 4 + 1;
}
} // namespace

QRect KVNumericText::rollArea() const
{
    const QRect box = textBox(size(), lineHeight);
    const int reach = std::max(previousWidth, currentWidth) + charWidth;
    // A text cut short with "…" changes wherever the cut falls: the part of
    // the box both texts cover.
    if (std::max(previousWidth, currentWidth) > box.width())
        return QRect(box.left(), box.top(), std::min(box.width(), reach), box.height());
    // The characters that stay are drawn alike in every frame: only the
    // columns of those that leave and arrive change.
    return QRect(box.left() + movingLeft, box.top(), movingRight - movingLeft, box.height()) & box;
}

void KVNumericText::measureRoll()
{
    const QFontMetrics metrics(font());
    rollingParts = rollParts(previous, text_, metrics);
    const int margin = glyphMargin(metrics.height());
    movingLeft = std::numeric_limits<int>::max();
    movingRight = std::numeric_limits<int>::min();
    for (const Part& part : rollingParts) {
        if (part.motion == Motion::stays)
            continue;
        movingLeft = std::min(movingLeft, part.x - margin);
        movingRight = std::max(movingRight, part.x + metrics.horizontalAdvance(part.text) + margin);
    }
    if (movingLeft > movingRight)
        movingLeft = movingRight = 0;
}

void KVNumericText::measureFont()
{
    const QFontMetrics metrics(font());
    lineHeight = metrics.height();
    charWidth = metrics.averageCharWidth();
}

QString KVNumericText::figureName() const
{
    return text();
}

void KVNumericText::setText(const QString& text)
{
    if (text == text_)
        return;
    // Whether the roll is seen is judged before this text's own new width
    // asks for a new layout.
    const bool seen = KVAnimation::isSeen(this);
    previous = text_;
    text_ = text;
    elidedWidth = -1;
    restingLaidOut = false;
    KVAccessibility::announceName(this, text);
    const int width = KVText::textWidth(font(), text_);
    previousWidth = std::exchange(currentWidth, width);
    measureRoll();
    pieces.clear();
    // A change that comes while a roll is under way shows at once, and so
    // do the changes that follow it within a roll's length: changes that
    // keep coming that fast would otherwise cut every roll short, and the
    // figure would only ever be seen on its way.
    const qint64 now = KVFrameClock::every(KVMotion::smallMotionFrameMs)->now();
    const bool wasRolling = isRolling();
    const bool quick = wasRolling || (changingQuickly && lastChange && now - *lastChange < KVMotion::fade.durationMs());
    lastChange = now;
    changingQuickly = quick;
    if (seen && !quick) {
        roll->jumpTo(0.0);
        roll->setTarget(1.0);
    } else {
        roll->jumpTo(1.0);
        // A roll cut short may have drawn a text wider than both of these.
        if (wasRolling)
            update();
        else
            update(rollArea());
    }
    fitWidth();
}

int KVNumericText::heldWidth() const
{
    // A roll draws the text that leaves beside the one that arrives: the
    // wider of the two has its room until the roll ends, or the leaving
    // one would be cut at the widget's edge.
    return isRolling() ? std::max(previousWidth, currentWidth) : currentWidth;
}

void KVNumericText::fitWidth()
{
    // Only a new width moves the layout; a figure of the same width repaints
    // its own rectangle alone.
    const int width = heldWidth();
    if (width == hintedWidth)
        return;
    hintedWidth = width;
    updateGeometry();
}

void KVNumericText::showText(const QString& text)
{
    setText(text);
    if (isRolling()) {
        roll->jumpTo(1.0);
        update(rollArea());
    }
}

void KVNumericText::changeEvent(QEvent* event)
{
    // A new font moves the baseline that rows line up on.
    if (event->type() == QEvent::FontChange) {
        setProperty(KVText::baselineProperty, QFontMetrics(font()).ascent());
        measureFont();
        currentWidth = previousWidth = KVText::textWidth(font(), text_);
        measureRoll();
        hintedWidth = heldWidth();
        elidedWidth = -1;
        restingLaidOut = false;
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
    return QSize(hintedWidth, metrics.height());
}

QSize KVNumericText::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(std::min(hintedWidth, KVText::textWidth(font(), QStringLiteral("…")) * 4), metrics.height());
}

const QString& KVNumericText::shownText()
{
    if (elidedWidth != width()) {
        elidedWidth = width();
        // A text as wide as the widget or narrower is shown whole: only a
        // wider one is measured again to be cut.
        elided =
            currentWidth <= elidedWidth ? text_ : QFontMetrics(font()).elidedText(text_, Qt::ElideRight, elidedWidth);
        restingLaidOut = false;
    }
    return elided;
}

const QStaticText& KVNumericText::restingText()
{
    const QString& shown = shownText();
    if (!restingLaidOut) {
        resting.setTextFormat(Qt::PlainText);
        resting.setText(shown);
        resting.prepare(QTransform(), font());
        restingLaidOut = true;
    }
    return resting;
}

void KVNumericText::setBackdrop(const KVBackdrop& surface)
{
    backdrop = surface;
    backdrop.applyTo(this);
}

void KVNumericText::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    backdrop.fill(painter, event->rect());
    painter.setFont(font());
    painter.setPen(color);
    const QFontMetrics metrics(font());
    const QRect box = textBox(size(), metrics.height());
    painter.setClipRect(box);
    const double progress = roll->value();
    if (progress >= 1.0 || currentWidth > width()) {
        // Where drawText(box, Qt::AlignLeft | Qt::AlignVCenter, ...) puts
        // the line: centred on the box by its ascent and descent.
        const QFontMetricsF exact(font());
        const double top = box.top() + (box.height() - (exact.ascent() + exact.descent())) / 2.0;
        painter.drawStaticText(QPointF(box.left(), top), restingText());
        // At rest the roll's pictures are not needed again.
        pieces.clear();
        return;
    }
    if (pieces.empty() || pieces.front().picture.devicePixelRatio() != devicePixelRatioF())
        layOutRoll();
    drawRolling(painter, progress);
}

std::vector<KVNumericText::Part> KVNumericText::rollParts(const QString& previous, const QString& text,
                                                          const QFontMetrics& metrics)
{
    const auto hasSurrogates = [](const QString& line) {
        return std::any_of(line.begin(), line.end(), [](QChar c) { return c.isSurrogate(); });
    };
    if (previous.size() != text.size() || hasSurrogates(previous) || hasSurrogates(text))
        return {{previous, 0, Motion::leaves}, {text, 0, Motion::arrives}};
    std::vector<Part> parts;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int oldX = metrics.horizontalAdvance(previous.left(i));
        const int newX = metrics.horizontalAdvance(text.left(i));
        // A character that moves along the line (a wider or narrower one
        // before it) rolls too: kept still at its new place it would land
        // on the old characters still leaving.
        if (previous[i] == text[i] && oldX == newX) {
            parts.push_back({QString(text[i]), newX, Motion::stays});
            continue;
        }
        parts.push_back({QString(previous[i]), oldX, Motion::leaves});
        parts.push_back({QString(text[i]), newX, Motion::arrives});
    }
    return parts;
}

double KVNumericText::rollShift(Motion motion, double progress, int lineHeight)
{
    const double shift = travel * lineHeight;
    switch (motion) {
    case Motion::leaves:
        return -shift * progress;
    case Motion::arrives:
        return shift * (1.0 - progress);
    case Motion::stays:
        break;
    }
    return 0.0;
}

double KVNumericText::rollOpacity(Motion motion, double progress)
{
    switch (motion) {
    case Motion::leaves:
        return 1.0 - progress;
    case Motion::arrives:
        return progress;
    case Motion::stays:
        break;
    }
    return 1.0;
}

void KVNumericText::layOutRoll()
{
    pieces.clear();
    const QFontMetrics metrics(font());
    const QColor ink = color;
    const QFont& face = font();
    const qreal ratio = devicePixelRatioF();
    // Room around the advance for glyphs that reach past it.
    const int margin = glyphMargin(metrics.height());
    // Digits come back all the time: their pictures are kept for every roll,
    // under the text and the style it is drawn in. A whole line (a text that
    // changed its length) rarely comes back: its picture lives as long as
    // the roll, or the shared cache would fill with figures never shown
    // again.
    if (pieceStyle.isEmpty() || pieceStyleRatio != ratio) {
        pieceStyle = QStringLiteral("KVNumericText/") + face.key() + QLatin1Char('/') + QString::number(ink.rgba(), 16)
                     + QLatin1Char('/') + QString::number(ratio) + QLatin1Char('/');
        pieceStyleRatio = ratio;
    }
    // The text at rest places its characters to the fraction of a pixel:
    // each picture is drawn at its part's fraction, so that a character
    // stands in every frame of a roll exactly where the text at rest draws
    // it (a frame repaints only the characters that move).
    const QFontMetricsF exact(face);
    const bool byCharacter = previous.size() == text_.size();
    qsizetype index = 0;
    for (const Part& part : rollingParts) {
        double fraction = 0.0;
        if (byCharacter && part.text.size() == 1) {
            const QString& line = part.motion == Motion::leaves ? previous : text_;
            fraction = exact.horizontalAdvance(line.left(index)) - part.x;
            if (part.motion != Motion::leaves)
                ++index;
        }
        const bool kept = part.text.size() == 1;
        // A 64th of a pixel, as text is placed.
        const int step = int(std::lround(fraction * 64.0));
        const QString key =
            kept ? pieceStyle + part.text + (step == 0 ? QString() : QLatin1Char('@') + QString::number(step))
                 : QString();
        QPixmap picture;
        if (!kept || !QPixmapCache::find(key, &picture)) {
            const QSize size(metrics.horizontalAdvance(part.text) + 2 * margin, metrics.height() + 2 * margin);
            picture = QPixmap(size * ratio);
            picture.setDevicePixelRatio(ratio);
            picture.fill(Qt::transparent);
            {
                QPainter painter(&picture);
                painter.setFont(face);
                painter.setPen(ink);
                painter.drawText(QPointF(margin + step / 64.0, margin + metrics.ascent()), part.text);
            }
            if (kept)
                QPixmapCache::insert(key, picture);
        }
        pieces.push_back(Piece{picture, QPointF(part.x - margin, -margin - metrics.ascent()), part.motion});
    }
}

void KVNumericText::drawRolling(QPainter& painter, double progress) const
{
    const QFontMetrics metrics(font());
    const QRect box = textBox(size(), metrics.height());
    const int baseline = box.top() + (box.height() - metrics.height()) / 2 + metrics.ascent();
    for (const Piece& piece : pieces) {
        painter.setOpacity(rollOpacity(piece.motion, progress));
        painter.drawPixmap(piece.offset + QPointF(0.0, baseline + rollShift(piece.motion, progress, metrics.height())),
                           piece.picture);
    }
    painter.setOpacity(1.0);
}

void KVNumericText::paintRoll(QPainter& painter, const QRect& box, const QString& previous, const QString& text,
                              double progress, const QFont& font, const QColor& color, Qt::Alignment alignment)
{
    const QFontMetrics metrics(font);
    const QRect line =
        QRect(box.left(), box.top() + (box.height() - metrics.height()) / 2, box.width(), metrics.height());
    const int baseline = line.top() + metrics.ascent();
    const auto originOf = [&](const QString& shown) {
        return alignment & Qt::AlignRight ? box.right() + 1 - metrics.horizontalAdvance(shown) : box.left();
    };
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    if (progress >= 1.0 || progress <= 0.0 || previous == text) {
        const QString& whole = progress <= 0.0 ? previous : text;
        painter.drawText(QPointF(originOf(whole), baseline), whole);
        painter.restore();
        return;
    }
    painter.setClipRect(line, Qt::IntersectClip);
    const double opacity = painter.opacity();
    const int previousOrigin = originOf(previous);
    const int textOrigin = originOf(text);
    for (const Part& part : rollParts(previous, text, metrics)) {
        const int origin = part.motion == Motion::leaves ? previousOrigin : textOrigin;
        painter.setOpacity(opacity * rollOpacity(part.motion, progress));
        painter.drawText(QPointF(origin + part.x, baseline + rollShift(part.motion, progress, metrics.height())),
                         part.text);
    }
    painter.restore();
}
