/*
 * Draws a button as a text link and passes its address to the given function when clicked. Being a
 * QAbstractButton, it gets its click and keyboard handling from Qt and adds only size and
 * painting.
 */
#include "settings/SettingsLink.h"

#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVText.h"

#include <QDesktopServices>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {
constexpr int verticalPadding = 2;
} // namespace

SettingsLink::SettingsLink(const QString& title, const QUrl& url, OpenUrl open, QWidget* parent)
    : QAbstractButton(parent), url_(url)
{
    setText(title);
    setFont(KVFont::body());
    setCursor(Qt::PointingHandCursor);
    // The link is reached with Tab, and a mouse click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    // Makes Qt repaint when the pointer enters or leaves, which the underline drawn in
    // paintEvent() depends on.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    KVText::setPlainToolTip(this, url.toDisplayString());
    setAccessibleDescription(url.toDisplayString());
    connect(this, &QAbstractButton::clicked, this, [this, open = std::move(open)] {
        // With an empty function a click does nothing.
        if (open)
            open(url_);
    });
}

void SettingsLink::openInBrowser(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

QSize SettingsLink::sizeHint() const
{
    return QSize(KVText::textWidth(font(), text()), fontMetrics().height() + 2 * verticalPadding);
}

void SettingsLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QFont shown = font();
    shown.setUnderline(underMouse() || isDown());
    painter.setFont(shown);
    painter.setPen(isDown() ? KVColor::accentPressed : KVColor::accent);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
