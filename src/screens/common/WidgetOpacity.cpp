/*
 * Stores the opacity in the widget's own graphics effect, so of() reads back what set() left
 * there.
 */
#include "screens/common/WidgetOpacity.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

#include <algorithm>

namespace WidgetOpacity {

void set(QWidget* widget, double opacity)
{
    const double clamped = std::clamp(opacity, 0.0, 1.0);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (clamped >= 1.0) {
        // Only an opacity effect is removed; one of another kind stays.
        if (effect)
            widget->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect;
        // The widget owns the effect and deletes any it had before.
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(clamped);
}

double of(const QWidget* widget)
{
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(widget->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

} // namespace WidgetOpacity
