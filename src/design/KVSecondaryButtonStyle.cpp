/*
 * Passes five colours to KVButtonStyle and sets one shared instance on buttons, which do not own
 * it, so deleting a button leaves the style alive.
 */
#include "design/KVSecondaryButtonStyle.h"

#include "design/ApplicationInstance.h"
#include "design/KVColor.h"

#include <QPushButton>

KVSecondaryButtonStyle::KVSecondaryButtonStyle()
    : KVButtonStyle(
        Look{KVColor::surfaceRaised, KVColor::surface, KVColor::textPrimary, KVColor::border, KVColor::accent})
{
}

KVSecondaryButtonStyle* KVSecondaryButtonStyle::shared()
{
    return applicationInstance<KVSecondaryButtonStyle>();
}

void KVSecondaryButtonStyle::apply(QPushButton* button)
{
    button->setStyle(shared());
}
