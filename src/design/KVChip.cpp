#include "design/KVChip.h"

#include "design/KVAccessibility.h"
#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVHoverAnimator.h"
#include "design/KVPainter.h"

#include <QPainter>

namespace {
constexpr double selectedStrokeOpacity = 0.28;
}

KVChip::KVChip(const QString& title, QWidget* parent)
    : QAbstractButton(parent), hoverAnimator(new KVHoverAnimator(this))
{
    setText(title);
    setFont(KVFont::captionMedium());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    KVAccessibility::setSelected(this, false);
}

void KVChip::setSelected(bool isSelected)
{
    if (selected == isSelected)
        return;
    selected = isSelected;
    KVAccessibility::setSelected(this, selected);
    update();
}

QSize KVChip::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(text()) + 2 * horizontalPadding, chipHeight);
}

void KVChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF shape = rect();
    const QColor fill = selected ? KVColor::accentSoft
                                 : hoverAnimator->mix(KVColor::surfaceRaised, KVColor::surfaceHover);
    KVPainter::fill(painter, shape, cornerRadius, fill);
    KVPainter::stroke(painter, shape, cornerRadius,
                      selected ? KVColor::withOpacity(KVColor::accent, selectedStrokeOpacity)
                               : KVColor::border);
    if (KVPainter::hasKeyboardFocus(this))
        KVPainter::focusRing(painter, shape, cornerRadius, KVColor::accent);
    painter.setFont(font());
    painter.setPen(selected ? KVColor::textPrimary : KVColor::textSecondary);
    painter.drawText(shape.adjusted(horizontalPadding, 0, -horizontalPadding, 0), Qt::AlignCenter,
                     text());
}
