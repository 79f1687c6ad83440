/*
 * Gives main buttons their accent look by passing one set of colours to KVButtonStyle; apply()
 * hands out a shared style, as QWidget::setStyle() takes no ownership.
 */
#include "design/KVPrimaryButtonStyle.h"

#include "design/ApplicationInstance.h"
#include "design/KVColor.h"

#include <QPushButton>

KVPrimaryButtonStyle::KVPrimaryButtonStyle()
    : KVButtonStyle(Look{KVColor::accent, KVColor::accentPressed, KVColor::onAccent, std::nullopt, KVColor::onAccent})
{
}

KVPrimaryButtonStyle* KVPrimaryButtonStyle::shared()
{
    return applicationInstance<KVPrimaryButtonStyle>();
}

void KVPrimaryButtonStyle::apply(QPushButton* button)
{
    button->setStyle(shared());
}
