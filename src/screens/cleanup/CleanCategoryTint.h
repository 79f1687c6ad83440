#pragma once

#include "engine/models/CleanCategory.h"

#include <QColor>

// The tint of a cleanup category wherever it is shown with a symbol badge:
// the theme colour its row names (CleanCategory::colorToken). Rows about
// failed items use KVColor::danger instead, whatever the category.
QColor cleanCategoryTint(CleanCategory category);
