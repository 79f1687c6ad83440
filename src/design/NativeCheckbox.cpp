/*
 * Shows a state that its owner sets and turns user input into requests to change it. The owner's
 * state enters through setState(), and apply() copies it into the Qt check state that assistive
 * tools read, then repaints. Clicks and outside changes go the other way, out through
 * toggleRequested(), without touching the stored state. Painting runs from paintEvent() through
 * the static paint() to paintBox(), which take all they need as arguments, so they work without a
 * widget.
 */
#include "design/NativeCheckbox.h"

#include "design/KVColor.h"
#include "design/KVHoverAnimator.h"
#include "design/KVPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace {
constexpr double markWidth = 1.8;
constexpr double disabledOpacity = 0.4;
// The focus ring keeps one point clear of the box.
constexpr qreal ringOutset = 4.0;
} // namespace

NativeCheckbox::NativeCheckbox(State state, const QString& label, QWidget* parent)
    : QCheckBox(parent), state_(state), hover(new KVHoverAnimator(this))
{
    setFixedSize(side, side);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Reached with Tab; a click does not take focus from a text field.
    setFocusPolicy(Qt::TabFocus);
    setLabel(label);
    apply();
    connect(this, &QAbstractButton::clicked, this, &NativeCheckbox::toggleRequested);
}

Qt::CheckState NativeCheckbox::controlState(State state)
{
    switch (state) {
    case State::off:
        return Qt::Unchecked;
    case State::mixed:
        return Qt::PartiallyChecked;
    case State::on:
        return Qt::Checked;
    }
    return Qt::Unchecked;
}

void NativeCheckbox::setState(State state)
{
    state_ = state;
    apply();
}

void NativeCheckbox::setLabel(const QString& label)
{
    setAccessibleName(label);
}

void NativeCheckbox::apply()
{
    // Marks the change as the control's own: a checkStateSet() call that comes while this is set
    // neither applies the state again nor reports a click.
    applying = true;
    // The mixed state is allowed first: the control takes it only then.
    setTristate(state_ == State::mixed);
    setCheckState(controlState(state_));
    applying = false;
    update();
}

// Qt calls this for a click before it emits clicked, so the click still goes out as
// toggleRequested().
void NativeCheckbox::nextCheckState()
{
    // A click leaves the shown state alone: the owner decides the next one.
}

void NativeCheckbox::checkStateSet()
{
    QCheckBox::checkStateSet();
    if (applying)
        return;
    // Changed from outside (the toggle a screen reader offers): show the
    // owner's state again and report it as a click.
    apply();
    emit toggleRequested();
}

// The whole control takes the click, including the 3 points around the box: (20 - 14) / 2.
bool NativeCheckbox::hitButton(const QPoint& position) const
{
    return rect().contains(position);
}

void NativeCheckbox::paintBox(QPainter& painter, const QRectF& box, State state, bool pressed, const QColor& offFill)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (state != State::off) {
        KVPainter::fill(painter, box, boxRadius, pressed ? KVColor::accentPressed : KVColor::accent);
    } else {
        KVPainter::fill(painter, box, boxRadius, offFill);
        KVPainter::stroke(painter, box, boxRadius, KVColor::borderStrong);
    }
    QPen pen(KVColor::onAccent, markWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The marks are fixed offsets from this corner, laid out for a side of 14: the dash runs from
    // 4 to 10 at height 7, the middle. They do not scale with the box.
    const QPointF origin = box.topLeft();
    if (state == State::on) {
        QPainterPath check;
        check.moveTo(origin + QPointF(3.6, 7.3));
        check.lineTo(origin + QPointF(6.0, 9.7));
        check.lineTo(origin + QPointF(10.5, 4.6));
        painter.drawPath(check);
    } else if (state == State::mixed) {
        painter.drawLine(origin + QPointF(4.0, 7.0), origin + QPointF(10.0, 7.0));
    }
    painter.restore();
}

void NativeCheckbox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect(), state_, hover->amount(), isDown(), KVPainter::hasKeyboardFocus(this), isEnabled());
}

void NativeCheckbox::paint(QPainter& painter, const QRectF& rect, State state, double hoverShare, bool pressed,
                           bool focused, bool enabled)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Set on the painter, the opacity dims box, mark and ring alike until restore().
    if (!enabled)
        painter.setOpacity(disabledOpacity);
    // Centred both ways: in a rectangle 20 wide and 40 high the box starts 3 from the left and 13
    // from the top.
    const QRectF box(rect.left() + (rect.width() - boxSide) / 2.0, rect.top() + (rect.height() - boxSide) / 2.0,
                     boxSide, boxSide);
    paintBox(painter, box, state, pressed,
             pressed ? KVColor::surface : KVColor::mix(KVColor::surfaceRaised, KVColor::surfaceHover, hoverShare));
    // The radius grows with the outset, 4 + 4 = 8, which keeps the ring's corners concentric with
    // the box's.
    if (focused)
        KVPainter::focusRing(painter, box.adjusted(-ringOutset, -ringOutset, ringOutset, ringOutset),
                             boxRadius + ringOutset, KVColor::accent);
    painter.restore();
}
