#pragma once

#include <vector>

// How many columns a grid of tiles gets for the width at hand: the first
// candidate c (in the given order) for which width >= c x minimumColumnWidth;
// the last candidate when none fits (also for a width that is not a number);
// 1 for an empty list. Spacing between columns is not counted.
//
// The metric-tile grids call it as columnCount({4, 2, 1}, width, 194).
int columnCount(const std::vector<int>& candidates, double width, double minimumColumnWidth);
