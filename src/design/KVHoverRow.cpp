/*
 * Holds one content widget in a layout without margins and paints the hover highlight behind it,
 * asking its KVHoverAnimator for the current colour at each paint.
 */
#include "design/KVHoverRow.h"

#include "design/KVColor.h"
#include "design/KVHoverAnimator.h"
#include "design/KVPainter.h"
#include "design/KVSlot.h"

#include <QPainter>
#include <QVBoxLayout>

KVHoverRow::KVHoverRow(QWidget* content, QWidget* parent) : QWidget(parent), hover_(new KVHoverAnimator(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Content comes last because setContent adds it through layout(), which must exist by then.
    if (content)
        setContent(content);
}

void KVHoverRow::setContent(QWidget* content)
{
    KVSlot::replace(content_, content, [this](QWidget* w) { layout()->addWidget(w); });
}

void KVHoverRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    KVPainter::fill(painter, rect(), cornerRadius, hover_->mix(Qt::transparent, KVColor::surfaceHover));
}
