/*
 * Sizes and paints a tab from one set of measures: sizeHint() and paintEvent() both add the same
 * padding and spacing to symbolWidth(), so a tab as wide as its hint leaves the title just its own
 * width.
 */
#include "design/KVNavTabButton.h"

#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVPainter.h"
#include "design/KVSymbol.h"
#include "design/KVText.h"

#include <QPainter>

namespace {
constexpr double symbolSize = 11.0;
}

KVNavTabButton::KVNavTabButton(KVNavTab tab, QWidget* parent) : KVSelectableButton(parent), tab_(tab)
{
    setText(tab.rawValue());
    setFont(KVFont::captionMedium());
    KVText::setPlainToolTip(this, tab.subtitle());
}

int KVNavTabButton::symbolWidth() const
{
    // Measured in the symbol's own font; fontMetrics() would measure in the title's.
    return QFontMetrics(KVSymbol::font(symbolSize)).horizontalAdvance(KVSymbol::glyph(tab_.systemImage()));
}

QSize KVNavTabButton::sizeHint() const
{
    // A symbol 11 wide and a title 50 wide make 67, and 91 with the padding.
    const int content = symbolWidth() + symbolSpacing + fontMetrics().horizontalAdvance(text());
    return QSize(content + 2 * horizontalPadding, tabHeight);
}

void KVNavTabButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF shape = rect();
    KVPainter::fill(painter, shape, cornerRadius, fill(Qt::transparent, KVColor::surfaceHover, KVColor::accentSoft));
    if (KVPainter::hasKeyboardFocus(this))
        KVPainter::focusRing(painter, shape, cornerRadius, KVColor::accent);

    const int symbol = symbolWidth();
    const QRectF symbolRect(horizontalPadding, 0, symbol, height());
    KVPainter::symbol(painter, symbolRect, tab_.systemImage(), symbolSize,
                      isSelected() ? KVColor::accent : KVColor::textTertiary);
    painter.setFont(font());
    painter.setPen(isSelected() ? KVColor::textPrimary : KVColor::textSecondary);
    // QRectF::right() is x plus width, not one less as in QRect: in the 91 wide tab it is 23, so
    // the title starts at 29 and gets 50.
    painter.drawText(QRectF(symbolRect.right() + symbolSpacing, 0,
                            width() - symbolRect.right() - symbolSpacing - horizontalPadding, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
}
