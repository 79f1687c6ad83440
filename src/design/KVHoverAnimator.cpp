/*
 * Turns the enter and leave events of one widget into a hovered flag and an eased amount. The
 * event filter calls setHovered, which does nothing while tracking is off and otherwise retargets
 * the animation; each value change then asks the widget to repaint, and its painting reads the
 * amount back through mix().
 */
#include "design/KVHoverAnimator.h"

#include "design/KVAnimation.h"
#include "design/KVColor.h"

#include <QEvent>
#include <QWidget>

KVHoverAnimator::KVHoverAnimator(QWidget* watched)
    : QObject(watched), target(watched), highlight(new KVAnimation(KVMotion::hover, 0.0, this))
{
    watched->installEventFilter(this);
    connect(highlight, &KVAnimation::valueChanged, this, [this] {
        target->update();
        emit amountChanged();
    });
}

double KVHoverAnimator::amount() const
{
    return highlight->value();
}

QColor KVHoverAnimator::mix(const QColor& rest, const QColor& hoveredColor) const
{
    return KVColor::mix(rest, hoveredColor, amount());
}

void KVHoverAnimator::setTracking(bool on)
{
    if (isTracking_ == on)
        return;
    isTracking_ = on;
    // setHovered would return early here because tracking is already off, so the state is reset
    // directly, without easing.
    if (!on && isHovered_) {
        isHovered_ = false;
        highlight->jumpTo(0.0);
        emit hoveredChanged(false);
    }
}

void KVHoverAnimator::setHovered(bool on)
{
    if (!isTracking_ || isHovered_ == on)
        return;
    isHovered_ = on;
    highlight->setTarget(on ? 1.0 : 0.0);
    emit hoveredChanged(on);
}

bool KVHoverAnimator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == target) {
        if (event->type() == QEvent::Enter)
            setHovered(true);
        else if (event->type() == QEvent::Leave)
            setHovered(false);
    }
    return QObject::eventFilter(watched, event);
}
