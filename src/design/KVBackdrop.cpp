/*
 * Asks the colour function anew at each use, while the opaque attribute changes only in applyTo,
 * which has to run again once a backdrop is set or cleared.
 */
#include "design/KVBackdrop.h"

#include <QPainter>
#include <QWidget>

KVBackdrop::KVBackdrop(std::function<QColor()> surface) : colour(std::move(surface)) {}

void KVBackdrop::applyTo(QWidget* widget) const
{
    widget->setAttribute(Qt::WA_OpaquePaintEvent, isSet());
    widget->update();
}

std::optional<QColor> KVBackdrop::colourNow() const
{
    if (!colour)
        return std::nullopt;
    return colour();
}

void KVBackdrop::fill(QPainter& painter, const QRect& area) const
{
    if (colour)
        painter.fillRect(area, colour());
}
