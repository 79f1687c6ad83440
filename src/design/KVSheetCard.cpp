/*
 * Holds one content widget in a padded layout of fixed width, takes its height from that layout,
 * and paints the surface and outline behind it. The shadow is a static function because a widget
 * cannot paint outside its own rectangle.
 */
#include "design/KVSheetCard.h"

#include "design/KVColor.h"
#include "design/KVPainter.h"
#include "design/KVSlot.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr double shadowOpacity = 0.4;
constexpr qreal shadowBlur = 24.0;
constexpr qreal shadowDrop = 12.0;
} // namespace

KVSheetCard::KVSheetCard(int width, QWidget* content, QWidget* parent) : QWidget(parent), box(new QVBoxLayout(this))
{
    // At the default width of 460 the content gets 460 - 2 * 24 = 412.
    box->setContentsMargins(padding, padding, padding, padding);
    box->setSpacing(0);
    setCardWidth(width);
    if (content)
        setContent(content);
}

void KVSheetCard::setCardWidth(int width)
{
    setFixedWidth(width);
}

void KVSheetCard::setContent(QWidget* content)
{
    KVSlot::replace(content_, content, [this](QWidget* w) { box->addWidget(w); });
}

QSize KVSheetCard::sizeHint() const
{
    // setFixedWidth() makes the minimum equal to the card's width, so this is right even before
    // the card is laid out.
    const int width = minimumWidth();
    return QSize(width, hasHeightForWidth() ? heightForWidth(width) : QWidget::sizeHint().height());
}

void KVSheetCard::paintShadow(QPainter& painter, const QRectF& card)
{
    KVPainter::shadow(painter, card, cornerRadius, KVColor::withOpacity(Qt::black, shadowOpacity), shadowBlur,
                      QPointF(0, shadowDrop));
}

void KVSheetCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    KVPainter::fill(painter, rect(), cornerRadius, KVColor::surface);
    KVPainter::stroke(painter, rect(), cornerRadius, KVColor::borderStrong);
}

void KVSheetCard::mousePressEvent(QMouseEvent* event)
{
    // QWidget's own handler would ignore the press, and Qt would then pass it on to the parent.
    event->accept();
}

void KVSheetCard::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void KVSheetCard::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}
