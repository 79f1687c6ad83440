/*
 * Paints a symbol over a faint rounded fill of the same tint. The drawing is a static function
 * that takes all it needs as arguments, so paintEvent and callers without a badge widget get the
 * same tile. The setters schedule a repaint only when the value differs.
 */
#include "design/KVIconBadge.h"

#include "design/KVAccessibility.h"
#include "design/KVColor.h"
#include "design/KVPainter.h"

#include <QPainter>

namespace {
constexpr qreal radius = 6.0;
constexpr double symbolSize = 11.0;
constexpr double fillOpacity = 0.12;
} // namespace

KVIconBadge::KVIconBadge(const QString& systemImage, const QColor& tint, QWidget* parent)
    : QWidget(parent), systemImage_(systemImage), tint_(tint)
{
    setFixedSize(side, side);
    KVAccessibility::hide(this);
}

void KVIconBadge::setSystemImage(const QString& systemImage)
{
    if (systemImage == systemImage_)
        return;
    systemImage_ = systemImage;
    update();
}

void KVIconBadge::setTint(const QColor& tint)
{
    if (tint == tint_)
        return;
    tint_ = tint;
    update();
}

void KVIconBadge::paint(QPainter& painter, const QRectF& rect, const QString& systemImage, const QColor& tint)
{
    // The fill goes first because the symbol is drawn on top of it.
    KVPainter::fill(painter, rect, radius, KVColor::withOpacity(tint, fillOpacity));
    KVPainter::symbol(painter, rect, systemImage, symbolSize, tint);
}

void KVIconBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect(), systemImage_, tint_);
}
