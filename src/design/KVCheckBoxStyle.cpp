/*
 * Replaces only the indicator of a check box: drawPrimitive() translates Qt's state flags into a
 * NativeCheckbox state and fill, and pixelMetric() reserves room for that box. Everything else is
 * left to the base style. One instance serves all boxes passed to apply(), so it keeps no state
 * per box.
 */
#include "design/KVCheckBoxStyle.h"

#include "design/ApplicationInstance.h"
#include "design/KVColor.h"
#include "design/NativeCheckbox.h"

#include <QCheckBox>
#include <QPainter>
#include <QStyleOption>

namespace {
constexpr double disabledOpacity = 0.4;
}

// Naming the base style keeps the remaining parts from following the platform's own style.
KVCheckBoxStyle::KVCheckBoxStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

KVCheckBoxStyle* KVCheckBoxStyle::shared()
{
    return applicationInstance<KVCheckBoxStyle>();
}

void KVCheckBoxStyle::apply(QCheckBox* box)
{
    // setStyle() does not take ownership, so many boxes can share the instance and none deletes
    // it.
    box->setStyle(shared());
}

void KVCheckBoxStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    if (element != PE_IndicatorCheckBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QStyle::State state = option->state;
    // State_On is tested first, then State_NoChange; with neither flag the box is off.
    const NativeCheckbox::State shown = state & State_On         ? NativeCheckbox::State::on
                                        : state & State_NoChange ? NativeCheckbox::State::mixed
                                                                 : NativeCheckbox::State::off;
    const bool pressed = state & State_Sunken;
    // Pressed wins over hover, since the pointer is usually over the box while it is held down.
    const QColor offFill = pressed                   ? KVColor::surface
                           : state & State_MouseOver ? KVColor::surfaceHover
                                                     : KVColor::surfaceRaised;
    const double side = NativeCheckbox::boxSide;
    // Taken as a QRectF because QRect::center() rounds to whole pixels. A 16-point area at the
    // origin has its centre at 8, so the 14-point box starts at 1 on both axes.
    const QRectF area = option->rect;
    const QRectF box(area.center().x() - side / 2.0, area.center().y() - side / 2.0, side, side);
    painter->save();
    if (!(state & State_Enabled))
        painter->setOpacity(disabledOpacity);
    NativeCheckbox::paintBox(*painter, box, shown, pressed, offFill);
    painter->restore();
}

int KVCheckBoxStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // The extra 2 leave one point free on each side of the centred box.
    if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight)
        return NativeCheckbox::boxSide + 2;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
