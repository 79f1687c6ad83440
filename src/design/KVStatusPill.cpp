/*
 * Sizes and paints a one-line label in a tinted rounded box, and maps tones to colours and notice
 * symbols. The base class holds the text and handles its changes; the tone is kept here. The size
 * hint, the painter and the baseline handed to the base all count the same paddings, so they must
 * change together.
 */
#include "design/KVStatusPill.h"

#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVPainter.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int paddingX = 8;
constexpr int paddingY = 4;
constexpr qreal radius = 7.0;
constexpr double fillOpacity = 0.12;
} // namespace

QColor KVStatusPill::color(Tone tone)
{
    switch (tone) {
    case Tone::neutral:
        return KVColor::textSecondary;
    case Tone::safe:
        return KVColor::safe;
    case Tone::warning:
        return KVColor::warning;
    case Tone::danger:
        return KVColor::danger;
    case Tone::accent:
        return KVColor::accent;
    }
    // Reached only by a value outside the enumerators, which is shown as neutral.
    return KVColor::textSecondary;
}

QString KVStatusPill::noticeSymbol(Tone tone)
{
    switch (tone) {
    case Tone::safe:
        return QStringLiteral("checkmark.circle");
    case Tone::warning:
        return QStringLiteral("exclamationmark.triangle");
    case Tone::danger:
        return QStringLiteral("xmark.octagon");
    // These two have no symbol of their own and share the one below.
    case Tone::neutral:
    case Tone::accent:
        break;
    }
    return QStringLiteral("info.circle");
}

KVStatusPill::KVStatusPill(const QString& text, Tone tone, QWidget* parent)
    : KVStaticTextWidget(text, KVFont::caption(), paddingY + QFontMetrics(KVFont::caption()).ascent(), parent),
      tone_(tone)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void KVStatusPill::setTone(Tone tone)
{
    if (tone == tone_)
        return;
    tone_ = tone;
    // A tone changes the colours and not the size, so a repaint is enough.
    update();
}

QSize KVStatusPill::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text()) + 2 * paddingX, metrics.height() + 2 * paddingY);
}

void KVStatusPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor tint = color(tone_);
    KVPainter::fill(painter, rect(), radius, KVColor::withOpacity(tint, fillOpacity));
    painter.setPen(tint);
    painter.setFont(font());
    painter.drawText(rect().adjusted(paddingX, paddingY, -paddingX, -paddingY), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
}
