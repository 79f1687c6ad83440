/*
 * Draws a scroll bar as one handle and leaves other controls to the Fusion style it wraps.
 * Painting and geometry share one source: drawComplexControl asks subControlRect for the slider,
 * which works out its rectangle with handleLength, so the drawn handle follows the area the mouse
 * can grab. The metric and size overrides report the same constants to layouts. The class adds no
 * data of its own, and each call works from the option it is given, which lets one object serve
 * many bars.
 */
#include "design/KVScrollIndicatorStyle.h"

#include "design/ApplicationInstance.h"
#include "design/KVColor.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <algorithm>
#include <climits>

namespace {

// The handle's length along `length` points of bar, as the page shown is to
// the whole.
int handleLength(const QStyleOptionSlider& bar, int length)
{
    // Besides filling the bar, this early return keeps the division below from being 0 / 0 when
    // the page step is 0 as well.
    if (bar.maximum == bar.minimum)
        return length;
    // Taken in 64 bits, as maximum minus minimum can exceed an int.
    const qint64 range = qint64(bar.maximum) - bar.minimum;
    // Range 300, page 100 and 200 points of bar give 100 * 200 / 400 = 50. Range 9900 gives 2,
    // which the next step raises to 26.
    const int proportional = int(qint64(bar.pageStep) * length / (range + bar.pageStep));
    const int shown = proportional < KVScrollIndicatorStyle::minimumHandleLength || range > INT_MAX / 2
                          ? KVScrollIndicatorStyle::minimumHandleLength
                          : proportional;
    // A bar shorter than the minimum gets a handle of its full length, so `length - handle` in
    // subControlRect does not go negative.
    return std::min(shown, length);
}

} // namespace

KVScrollIndicatorStyle::KVScrollIndicatorStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

KVScrollIndicatorStyle* KVScrollIndicatorStyle::shared()
{
    return applicationInstance<KVScrollIndicatorStyle>();
}

void KVScrollIndicatorStyle::apply(QScrollBar* bar)
{
    // setStyle does not take ownership, so destroying a bar leaves the shared style alive.
    bar->setStyle(shared());
}

void KVScrollIndicatorStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    if (!(bar->subControls & SC_ScrollBarSlider))
        return;
    // The inset takes 2 off each dimension: an 8-point bar leaves a shape 6 wide, exactly twice
    // handleRadius, so its ends come out as half circles.
    const QRect handle = subControlRect(control, option, SC_ScrollBarSlider, widget)
                             .adjusted(handleInset, handleInset, -handleInset, -handleInset);
    if (handle.isEmpty())
        return;
    // A bar that is disabled, or has nothing to scroll, does not answer the pointer.
    const bool live = (bar->state & State_Enabled) && bar->maximum != bar->minimum;
    // State_MouseOver covers the whole bar; activeSubControls narrows it to the handle.
    const bool hovered = live && (bar->state & State_MouseOver) && (bar->activeSubControls & SC_ScrollBarSlider);
    const QColor fill = hovered ? KVColor::textTertiary : KVColor::borderStrong;
    // Corners that do not fit the handle (a bar squeezed below its size) are square.
    if (std::min(handle.width(), handle.height()) < 2 * handleRadius) {
        painter->fillRect(handle, fill);
        return;
    }
    QPainterPath shape;
    shape.addRoundedRect(QRectF(handle), handleRadius, handleRadius);
    // The caller goes on using this painter, so the antialiasing hint must not outlast the handle.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(shape, fill);
    painter->restore();
}

QRect KVScrollIndicatorStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                             const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, part, widget);
    const QRect whole = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? whole.width() : whole.height();
    const int handle = handleLength(*bar, length);
    // Uses sliderPosition, not the value, so the handle follows a drag even when tracking is off.
    // With range 0 to 300, a bar of 200 and a handle of 50, position 150 lands at 75 of the 150
    // free points; upsideDown counts from the other end.
    const int start =
        sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handle, bar->upsideDown);
    const QRect slider = horizontal ? QRect(whole.left() + start, whole.top(), handle, whole.height())
                                    : QRect(whole.left(), whole.top() + start, whole.width(), handle);
    switch (part) {
    case SC_ScrollBarGroove:
        return whole;
    case SC_ScrollBarSlider:
        return slider;
    case SC_ScrollBarSubPage:
        return QRect(whole.topLeft(), horizontal ? slider.bottomLeft() : slider.topRight());
    case SC_ScrollBarAddPage:
        return QRect(horizontal ? slider.topRight() : slider.bottomLeft(), whole.bottomRight());
    default:
        // No arrow buttons, no first or last.
        return QRect();
    }
}

int KVScrollIndicatorStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == PM_ScrollBarExtent)
        return thickness;
    if (metric == PM_ScrollBarSliderMin)
        return minimumHandleLength;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize KVScrollIndicatorStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                               const QWidget* widget) const
{
    // The size computed from the metrics is kept as it is, so the base style cannot widen the bar.
    if (type == CT_ScrollBar)
        return size;
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}
