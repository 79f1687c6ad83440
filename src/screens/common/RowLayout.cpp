#include "screens/common/RowLayout.h"

#include <algorithm>
#include <cmath>

void RowLayout::setRows(int rows, const std::function<int(int row)>& height)
{
    rowCount_ = rows;
    uniform = 0;
    tops.assign(size_t(rows) + 1, 0);
    for (int row = 0; row < rows; ++row)
        tops[size_t(row) + 1] = tops[size_t(row)] + height(row);
    movingTops.clear();
}

void RowLayout::setRows(const std::vector<int>& heights)
{
    rowCount_ = int(heights.size());
    uniform = 0;
    tops.resize(heights.size() + 1);
    tops[0] = 0;
    for (size_t row = 0; row < heights.size(); ++row)
        tops[row + 1] = tops[row] + heights[row];
    movingTops.clear();
}

void RowLayout::setUniformRows(int rows, int height)
{
    rowCount_ = rows;
    uniform = height;
    tops.assign(1, 0);
    movingTops.clear();
}

void RowLayout::placeMoving(const std::vector<Growing>& growing, const std::vector<Gap>& gaps)
{
    if (growing.empty() && gaps.empty()) {
        movingTops.clear();
        return;
    }
    movingTops.assign(size_t(rowCount_) + 1, 0);
    for (int row = 0; row <= rowCount_; ++row) {
        const int natural = naturalTop(row);
        int shown = natural;
        for (const Growing& block : growing) {
            // Rows of the block below the growing edge are hidden at the
            // edge; the rows after it follow the edge.
            const int blockTop = naturalTop(block.first);
            const int full = naturalTop(block.last + 1) - blockTop;
            const int grown = int(std::lround(full * std::clamp(block.share, 0.0, 1.0)));
            const int depth = std::max(natural - blockTop, 0);
            shown += std::min(depth, grown) - std::min(depth, full);
        }
        for (const Gap& gap : gaps)
            if (row >= gap.at)
                shown += gap.height;
        movingTops[size_t(row)] = shown;
    }
}

int RowLayout::naturalTop(int row) const
{
    return uniform > 0 ? row * uniform : tops[size_t(row)];
}

int RowLayout::naturalHeight(int row) const
{
    return uniform > 0 ? uniform : tops[size_t(row) + 1] - tops[size_t(row)];
}

int RowLayout::top(int row) const
{
    return movingTops.empty() ? naturalTop(row) : movingTops[size_t(row)];
}

int RowLayout::shownHeight(int row) const
{
    if (movingTops.empty())
        return naturalHeight(row);
    // A row growing in shows the part of it above the edge; the rows after a
    // gap start below it.
    return std::min(naturalHeight(row), movingTops[size_t(row) + 1] - movingTops[size_t(row)]);
}

int RowLayout::rowFrom(int y) const
{
    if (rowCount_ == 0)
        return 0;
    if (movingTops.empty() && uniform > 0)
        return std::clamp(y / uniform, 0, rowCount_ - 1);
    const std::vector<int>& shown = movingTops.empty() ? tops : movingTops;
    const auto after = std::upper_bound(shown.begin(), shown.begin() + rowCount_, y);
    return std::max(int(after - shown.begin()) - 1, 0);
}

int RowLayout::rowAt(int y) const
{
    if (y < 0 || y >= totalHeight())
        return -1;
    // Above the first row there may be a gap (rows going at the top), and
    // no row at all once the last one went.
    const int row = rowFrom(y);
    return row < rowCount_ && y >= top(row) && y < top(row) + shownHeight(row) ? row : -1;
}
