/*
 * Draws and measures push buttons from a fixed Look of colours. polish() sets up the button's
 * font, size policy and focus once, sizeFromContents() gives its size, and drawControl() paints
 * fill, outline, focus ring and title in that order. Other widgets and elements fall through to
 * QProxyStyle.
 */
#include "design/KVButtonStyle.h"

#include "design/KVFont.h"
#include "design/KVPainter.h"

#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>

KVButtonStyle::KVButtonStyle(const Look& look) : look_(look) {}

void KVButtonStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        button->setFont(KVFont::headline());
        // Cleared after the base polish(), which may switch hover repaints on.
        button->setAttribute(Qt::WA_Hover, false);
        // Fixed both ways, so a layout keeps the button at the size sizeFromContents() gives.
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setAutoFillBackground(false);
        // Reached with Tab; a click does not take focus from a text field.
        button->setFocusPolicy(Qt::TabFocus);
    }
}

void KVButtonStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_PushButton || !button) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const bool enabled = option->state & State_Enabled;
    // State_On makes a checked button keep the pressed fill.
    const bool pressed = option->state & (State_Sunken | State_On);
    const QRectF shape = option->rect;

    painter->save();
    painter->setOpacity(enabled ? 1.0 : disabledOpacity);
    KVPainter::fill(*painter, shape, cornerRadius, pressed ? look_.pressedFill : look_.fill);
    if (look_.stroke)
        KVPainter::stroke(*painter, shape, cornerRadius, *look_.stroke);
    // Both flags are needed: focus that did not come from the keyboard shows no ring.
    if ((option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange))
        KVPainter::focusRing(*painter, shape, cornerRadius, look_.focusRing);

    painter->setFont(widget ? widget->font() : KVFont::headline());
    painter->setPen(look_.label);
    const QRect textRect = option->rect.adjusted(horizontalPadding, 0, -horizontalPadding, 0);
    // A button 100 wide leaves 68 for the title, and a longer one ends in an ellipsis. Mnemonic
    // markers are not measured as text, and drawText() then drops them without an underline.
    const QString text =
        option->fontMetrics.elidedText(button->text, Qt::ElideRight, textRect.width(), Qt::TextShowMnemonic);
    painter->drawText(textRect, Qt::AlignCenter | Qt::TextHideMnemonic, text);
    painter->restore();
}

QSize KVButtonStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                      const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (type != CT_PushButton || !button)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    // The proposed size is ignored: a title 50 wide gives 82 by 28. The padding is the same that
    // drawControl() takes off again, so a button of this size has room for its whole title.
    const QFontMetrics metrics = widget ? widget->fontMetrics() : option->fontMetrics;
    const int textWidth = metrics.size(Qt::TextShowMnemonic, button->text).width();
    return QSize(textWidth + 2 * horizontalPadding, buttonHeight);
}
