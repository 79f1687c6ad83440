#pragma once

#include "engine/models/CleanCategory.h"

#include <QColor>

// The fixed tint of a cleanup category wherever it is shown with an icon
// badge: old installers KVColor::warning, old downloads KVColor::blue, heavy
// files KVColor::purple, safe cache KVColor::safe. Rows about failed items
// use KVColor::danger instead, whatever the category.
QColor cleanCategoryTint(CleanCategory category);
