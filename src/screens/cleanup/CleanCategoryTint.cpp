/*
 * Resolves the colour token through the theme, keeping no colours here.
 */
#include "CleanCategoryTint.h"

#include "design/KVColor.h"

QColor cleanCategoryTint(CleanCategory category)
{
    return KVColor::named(category.colorToken());
}
