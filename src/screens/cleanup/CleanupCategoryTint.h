#pragma once

#include "engine/models/CleanCategory.h"

#include <QColor>

// The fixed colour of each clean-up category wherever its badge is shown:
// old installers KVColor::warning, old downloads KVColor::blue, heavy files
// KVColor::purple, safe cache KVColor::safe. Rows about items that failed use
// KVColor::danger whatever their category.
namespace CleanupCategoryTint {

QColor of(CleanCategory category);
QColor failed();

} // namespace CleanupCategoryTint
