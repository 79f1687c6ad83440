/*
 * Maps each clean-up category to its fixed badge colour, falling back to the secondary text colour
 * for other values, and gives failures a colour of their own.
 */
#include "screens/cleanup/CleanupCategoryTint.h"

#include "design/KVColor.h"

namespace CleanupCategoryTint {

QColor of(CleanCategory category)
{
    switch (category.value()) {
    case CleanCategory::oldInstallers:
        return KVColor::warning;
    case CleanCategory::oldDownloads:
        return KVColor::blue;
    case CleanCategory::heavyFiles:
        return KVColor::purple;
    case CleanCategory::safeCache:
        return KVColor::safe;
    }
    return KVColor::textSecondary;
}

QColor failed()
{
    return KVColor::danger;
}

} // namespace CleanupCategoryTint
