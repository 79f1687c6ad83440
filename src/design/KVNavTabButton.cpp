#include "design/KVNavTabButton.h"

#include "design/KVAccessibility.h"
#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVHoverAnimator.h"
#include "design/KVPainter.h"
#include "design/KVSymbol.h"
#include "design/KVText.h"

#include <QPainter>

namespace {
constexpr double symbolSize = 11.0;
}

KVNavTabButton::KVNavTabButton(KVNavTab tab, QWidget* parent)
    : QAbstractButton(parent), shown(tab), hoverAnimator(new KVHoverAnimator(this))
{
    setText(tab.rawValue());
    setFont(KVFont::captionMedium());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    KVText::setPlainToolTip(this, tab.subtitle());
    KVAccessibility::setSelected(this, false);
}

void KVNavTabButton::setSelected(bool isSelected)
{
    if (selected == isSelected)
        return;
    selected = isSelected;
    KVAccessibility::setSelected(this, selected);
    update();
}

int KVNavTabButton::symbolWidth() const
{
    return QFontMetrics(KVSymbol::font(symbolSize))
        .horizontalAdvance(KVSymbol::glyph(shown.systemImage()));
}

QSize KVNavTabButton::sizeHint() const
{
    const int content = symbolWidth() + symbolSpacing + fontMetrics().horizontalAdvance(text());
    return QSize(content + 2 * horizontalPadding, tabHeight);
}

void KVNavTabButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF shape = rect();
    const QColor fill = selected ? KVColor::accentSoft
                                 : hoverAnimator->mix(Qt::transparent, KVColor::surfaceHover);
    KVPainter::fill(painter, shape, cornerRadius, fill);
    if (KVPainter::hasKeyboardFocus(this))
        KVPainter::focusRing(painter, shape, cornerRadius, KVColor::accent);

    const int symbol = symbolWidth();
    const QRectF symbolRect(horizontalPadding, 0, symbol, height());
    KVPainter::symbol(painter, symbolRect, shown.systemImage(), symbolSize,
                      selected ? KVColor::accent : KVColor::textTertiary);
    painter.setFont(font());
    painter.setPen(selected ? KVColor::textPrimary : KVColor::textSecondary);
    painter.drawText(QRectF(symbolRect.right() + symbolSpacing, 0,
                            width() - symbolRect.right() - symbolSpacing - horizontalPadding,
                            height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
}
