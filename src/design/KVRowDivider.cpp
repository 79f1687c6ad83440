/*
 * Paints a strip one point high in the border colour, stretching across its layout and hidden from
 * accessibility.
 */
#include "design/KVRowDivider.h"

#include "design/KVAccessibility.h"
#include "design/KVColor.h"

#include <QPainter>

KVRowDivider::KVRowDivider(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    KVAccessibility::hide(this);
}

void KVRowDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), KVColor::border);
}
