/*
 * Tries column counts in the caller's order: {4, 2, 1} with width 500 and minimum 194 skips 4
 * (776) and returns 2 (388).
 */
#include "design/ColumnCount.h"

int columnCount(const std::vector<int>& candidates, double width, double minimumColumnWidth)
{
    if (candidates.empty())
        return 1;
    for (int candidate : candidates) {
        if (width >= static_cast<double>(candidate) * minimumColumnWidth)
            return candidate;
    }
    return candidates.back();
}
