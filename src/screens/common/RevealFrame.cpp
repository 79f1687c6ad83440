#include "screens/common/RevealFrame.h"

#include "design/KVAnimation.h"
#include "screens/common/WidgetOpacity.h"

#include <QCoreApplication>
#include <QEvent>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

RevealFrame::RevealFrame(QWidget* content, int gapAbove, QWidget* parent)
    : QWidget(parent), content_(content), gap(gapAbove)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    content_->setParent(this);
    content_->show();
    hide();
}

bool RevealFrame::isShown() const
{
    return target > 0.0;
}

double RevealFrame::openPart() const
{
    return motion ? std::clamp(motion->value(), 0.0, 1.0) : target;
}

bool RevealFrame::isMoving() const
{
    return motion && motion->isRunning();
}

void RevealFrame::setShown(bool shown)
{
    if (motion)
        motion->jumpTo(shown ? 1.0 : 0.0);
    target = shown ? 1.0 : 0.0;
    step();
}

void RevealFrame::setShown(bool shown, KVMotion::Curve curve)
{
    const double wanted = shown ? 1.0 : 0.0;
    if (wanted == target)
        return;
    if (!KVMotion::animationsEnabled()) {
        setShown(shown);
        return;
    }
    if (!motion) {
        motion = new KVAnimation(curve, target, this);
        connect(motion, &KVAnimation::valueChanged, this, &RevealFrame::step);
        connect(motion, &KVAnimation::finished, this, &RevealFrame::step);
    }
    target = wanted;
    step();
    motion->setTarget(wanted);
}

void RevealFrame::step()
{
    const double open = openPart();
    const bool atRest = !isMoving();
    // Hidden once closed at rest, so that the column adds no spacing for it.
    setVisible(!(atRest && open <= 0.0 && target == 0.0));
    WidgetOpacity::set(content_, atRest ? 1.0 : open);
    updateGeometry();
    settleColumn();
}

void RevealFrame::settleColumn()
{
    // Each layout hears of a new size only when the event loop next comes
    // round to it, one level a pass: the column right above would lay the
    // room out in its old height first, cramped, and take from the part
    // above it too (which, held at its least height, would have the room
    // drawn over its bottom), until a later pass gave it the new height.
    // The layouts above take the new height now, from here up, so that no
    // frame is drawn between those passes.
    for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
        QCoreApplication::sendPostedEvents(above, QEvent::LayoutRequest);
        if (above->isWindow())
            break;
    }
}

int RevealFrame::contentHeight(int width) const
{
    if (content_->hasHeightForWidth() && width > 0)
        return content_->heightForWidth(width);
    return content_->sizeHint().height();
}

QSize RevealFrame::sizeHint() const
{
    const int full = gap + contentHeight(width());
    return QSize(content_->sizeHint().width(), int(std::lround(full * openPart())));
}

QSize RevealFrame::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

bool RevealFrame::event(QEvent* event)
{
    // The content asks for another size: it gets it, and the column hears.
    if (event->type() == QEvent::LayoutRequest) {
        placeContent();
        updateGeometry();
    }
    return QWidget::event(event);
}

void RevealFrame::resizeEvent(QResizeEvent* event)
{
    placeContent();
    QWidget::resizeEvent(event);
}

void RevealFrame::placeContent()
{
    // The content keeps its whole height under the gap; the frame shows as
    // much of it as the room that is open.
    content_->setGeometry(0, gap, width(), contentHeight(width()));
}
