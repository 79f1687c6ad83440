#include "design/KVPanel.h"

#include "design/KVColor.h"
#include "design/KVHoverAnimator.h"
#include "design/KVPainter.h"
#include "design/KVSlot.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

KVPanel::KVPanel(bool hoverable, int padding, QWidget* content, QWidget* parent)
    : QWidget(parent), hover_(new KVHoverAnimator(this)), box(new QVBoxLayout(this))
{
    hover_->setTracking(hoverable);
    connect(hover_, &KVHoverAnimator::amountChanged, this, &KVPanel::repaintOpaqueContent);
    box->setSpacing(0);
    setPadding(padding);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (content)
        setContent(content);
}

void KVPanel::setContent(QWidget* content)
{
    KVSlot::replace(content_, content, [this](QWidget* w) { box->addWidget(w); });
}

void KVPanel::setHoverable(bool hoverable)
{
    hover_->setTracking(hoverable);
    update();
}

bool KVPanel::isHoverable() const
{
    return hover_->isTracking();
}

void KVPanel::setPadding(int padding)
{
    box->setContentsMargins(padding, padding, padding, padding);
}

void KVPanel::repaintOpaqueContent()
{
    // A repaint of the panel leaves out the widgets inside it that paint
    // all of themselves (Qt counts on them to cover what lies under them):
    // those that paint the panel's surface under their figures would keep
    // the surface of their last frame as a patch of it. Only while the
    // surface changes, so nothing is repainted at rest.
    for (QWidget* inside : findChildren<QWidget*>()) {
        if (inside->testAttribute(Qt::WA_OpaquePaintEvent))
            inside->update();
    }
}

QColor KVPanel::surfaceColor() const
{
    return hover_->mix(KVColor::surface, KVColor::surfaceRaised);
}

void KVPanel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QColor surface = surfaceColor();
    // A repaint of content inside the card (a chart moving, a figure
    // rolling) needs only the flat surface under it, not the whole shape.
    if (KVPainter::fillInterior(painter, rect(), event->rect(), cornerRadius, surface))
        return;
    const QColor outline = hover_->mix(KVColor::border, KVColor::borderStrong);
    // The card is laid from its kept corners, or drawn as a shape, for the
    // exposed area alone: a panel around a long list is as tall as the list.
    if (KVPainter::drawsCardFromPicture(painter, rect(), cornerRadius)) {
        KVPainter::card(painter, rect(), cornerRadius, surface, outline, event->rect());
        return;
    }
    const QRect shape = paintedShape(rect(), event->rect());
    KVPainter::fill(painter, shape, cornerRadius, surface);
    KVPainter::stroke(painter, shape, cornerRadius, outline);
}

QRect KVPanel::paintedShape(const QRect& rect, const QRect& exposed, int radius)
{
    if (exposed.isEmpty())
        return rect;
    // Beyond the exposed area by more than a corner, so that a cut side
    // neither shows its false corner nor its outline.
    const int margin = 2 * radius + 2;
    return rect.intersected(exposed.adjusted(-margin, -margin, margin, margin));
}
