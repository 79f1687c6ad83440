#include "CleanCategoryTint.h"

#include "design/KVColor.h"

QColor cleanCategoryTint(CleanCategory category)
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
    return KVColor::safe;
}
