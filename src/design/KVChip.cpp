/*
 * Paints one selectable chip and gives its size. KVSelectableButton supplies the selected state
 * and the fill for the current state; the outline and title colour are chosen here from
 * isSelected() alone, so hover does not touch them.
 */
#include "design/KVChip.h"

#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVPainter.h"

#include <QPainter>

namespace {
constexpr double selectedStrokeOpacity = 0.28;
}

KVChip::KVChip(const QString& title, QWidget* parent) : KVSelectableButton(parent)
{
    setText(title);
    setFont(KVFont::captionMedium());
}

QSize KVChip::sizeHint() const
{
    // A title 40 wide gives a chip of 60 by 24. The metrics are those of the font set in the
    // constructor, which paintEvent() also draws with.
    return QSize(fontMetrics().horizontalAdvance(text()) + 2 * horizontalPadding, chipHeight);
}

void KVChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF shape = rect();
    KVPainter::fill(painter, shape, cornerRadius,
                    fill(KVColor::surfaceRaised, KVColor::surfaceHover, KVColor::accentSoft));
    KVPainter::stroke(painter, shape, cornerRadius,
                      isSelected() ? KVColor::withOpacity(KVColor::accent, selectedStrokeOpacity) : KVColor::border);
    // Drawn after the fill and outline so that neither covers the ring.
    if (KVPainter::hasKeyboardFocus(this))
        KVPainter::focusRing(painter, shape, cornerRadius, KVColor::accent);
    painter.setFont(font());
    painter.setPen(isSelected() ? KVColor::textPrimary : KVColor::textSecondary);
    painter.drawText(shape.adjusted(horizontalPadding, 0, -horizontalPadding, 0), Qt::AlignCenter, text());
}
