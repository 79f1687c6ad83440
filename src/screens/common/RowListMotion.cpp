/*
 * Runs three kinds of motion for a list: blocks of rows growing in, gaps closing where rows went,
 * and expansion marks turning. Every value change is passed on as stepped(); place() then writes
 * the current shares and gaps into the RowLayout, and paintGoing() draws the pictures of the gone
 * rows into their gaps. The pictures come from snapshot(), which needs the rows still in the
 * layout, and are handed to close(). An ended motion is dropped in finished(), which reports
 * rowsSettled() when rows had been moving.
 */
#include "screens/common/RowListMotion.h"

#include "design/KVAnimation.h"
#include "design/KVMotion.h"

#include "screens/common/RowRoles.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

RowListMotion::RowListMotion(QObject* parent) : QObject(parent) {}

// The gap hangs on the row before it, so it follows that row through moves: with that row at 4 the
// gap is at 5, and with no row before it at 0.
int RowListMotion::gapAt(const Closing& closing)
{
    return closing.before.isValid() ? closing.before.row() + 1 : 0;
}

int RowListMotion::gapHeight(const Closing& closing)
{
    return int(std::lround(closing.height * std::clamp(closing.motion->value(), 0.0, 1.0)));
}

// The animation rests at `from` until the caller sets a target. Callers store it in its list
// first, so that a step or an end finds its entry.
KVAnimation* RowListMotion::newMotion(double from)
{
    auto* motion = new KVAnimation(KVMotion::state, from, this);
    connect(motion, &KVAnimation::valueChanged, this, &RowListMotion::stepped);
    connect(motion, &KVAnimation::finished, this, [this, motion] { finished(motion); });
    return motion;
}

void RowListMotion::reveal(const QPersistentModelIndex& first, const QPersistentModelIndex& last, int start)
{
    double from = 0.0;
    // Rows opened again where a gap is still closing take over its progress: a gap at 0.3 makes
    // the block start at 0.3, not at 0.
    const auto reopened =
        std::find_if(closings.begin(), closings.end(), [&](const Closing& closing) { return gapAt(closing) == start; });
    if (reopened != closings.end()) {
        from = std::clamp(reopened->motion->value(), 0.0, 1.0);
        reopened->motion->deleteLater();
        closings.erase(reopened);
    }
    reveals.push_back(Reveal{first, last, newMotion(from)});
    reveals.back().motion->setTarget(1.0);
}

void RowListMotion::close(int start, int end, const QPersistentModelIndex& before, int height, QPixmap picture,
                          int pictureTop)
{
    double from = 1.0;
    // Only a reveal of exactly this block is turned round; otherwise the gap starts at full
    // height. The rows must still be in the model, since the persistent index of a removed row
    // reads -1 and matches nothing.
    const auto growing = std::find_if(reveals.begin(), reveals.end(), [&](const Reveal& reveal) {
        return reveal.first.row() == start && reveal.last.row() == end;
    });
    if (growing != reveals.end()) {
        from = std::clamp(growing->motion->value(), 0.0, 1.0);
        growing->motion->deleteLater();
        reveals.erase(growing);
    }
    closings.push_back(Closing{before, start == 0, height, std::move(picture), pictureTop, newMotion(from)});
    closings.back().motion->setTarget(0.0);
}

RowListMotion::Snapshot RowListMotion::snapshot(const RowLayout& layout, int start, int end, const QRect& seen,
                                                int width, qreal ratio, const RowPainter& paintRow)
{
    // The list may be many screens tall: only the part on screen is drawn.
    const int top = layout.naturalTop(start);
    // The block starts where it is shown now but has its full height at rest, even if it is still
    // growing in.
    const QRect block(0, layout.top(start), width, layout.naturalTop(end + 1) - top);
    const QRect shown = seen.intersected(block);
    if (shown.isEmpty())
        return {};
    // The second value is how far down the block the picture starts: a block at -200 seen from 0
    // gives 200. paintGoing() adds it back.
    Snapshot result{QPixmap(shown.size() * ratio), shown.top() - block.top()};
    result.picture.setDevicePixelRatio(ratio);
    result.picture.fill(Qt::transparent);
    QPainter painter(&result.picture);
    // Puts the origin at the block's top, so rows are placed relative to the block although the
    // picture holds only a part of it.
    painter.translate(0, block.top() - shown.top());
    // Only the rows in sight are drawn (of many thousands going, a screenful).
    const int seenFrom = shown.top() - block.top() + top;
    const int seenTo = shown.bottom() - block.top() + top;
    for (int row = firstRowEndingBelow(layout, start, end, seenFrom); row <= end && layout.naturalTop(row) <= seenTo;
         ++row) {
        const QRect place(0, layout.naturalTop(row) - top, width, layout.naturalHeight(row));
        if (place.translated(0, block.top()).intersects(shown))
            paintRow(painter, row, place);
    }
    painter.end();
    return result;
}

// Gives end + 1 when no row ends below `y`. With rows 0 to 3 each 20 tall and y = 45, row 2 is
// found, as it ends at 60 and row 1 at 40.
int RowListMotion::firstRowEndingBelow(const RowLayout& layout, int start, int end, int y)
{
    // The tops at rest grow with the row: a binary search.
    int low = start;
    int high = end + 1;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (layout.naturalTop(middle + 1) > y)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

void RowListMotion::turn(const QPersistentModelIndex& row, bool expanded)
{
    for (Turn& each : turns)
        if (each.row == row) {
            each.motion->setTarget(expanded ? 1.0 : 0.0);
            return;
        }
    // A new turn starts from the opposite state, the one the row is leaving; a turn under way,
    // handled above, only gets a new target.
    KVAnimation* motion = newMotion(expanded ? 0.0 : 1.0);
    turns.push_back(Turn{row, motion});
    motion->setTarget(expanded ? 1.0 : 0.0);
}

// Drops everything without rowsSettled(). A layout placed earlier keeps its moving tops until
// place() is called again.
void RowListMotion::clear()
{
    for (const Reveal& reveal : reveals)
        reveal.motion->deleteLater();
    for (const Closing& closing : closings)
        closing.motion->deleteLater();
    for (const Turn& each : turns)
        each.motion->deleteLater();
    reveals.clear();
    closings.clear();
    turns.clear();
}

double RowListMotion::expansion(const QModelIndex& index) const
{
    for (const Turn& each : turns)
        if (each.row == index)
            return each.motion->value();
    // Without a turn the model decides, so it must hold the new state by the time the turn ends.
    return index.data(RowRoles::expanded).toBool() ? 1.0 : 0.0;
}

double RowListMotion::opacity(int row) const
{
    for (const Reveal& reveal : reveals)
        if (reveal.first.isValid() && reveal.last.isValid() && row >= reveal.first.row() && row <= reveal.last.row())
            return std::clamp(reveal.motion->value(), 0.0, 1.0);
    return 1.0;
}

std::vector<int> RowListMotion::turningRows() const
{
    std::vector<int> rows;
    for (const Turn& each : turns)
        if (each.row.isValid())
            rows.push_back(each.row.row());
    return rows;
}

void RowListMotion::place(RowLayout& layout)
{
    // Motions whose rows went are over.
    std::erase_if(reveals, [](const Reveal& reveal) {
        const bool gone = !reveal.first.isValid() || !reveal.last.isValid() || reveal.last.row() < reveal.first.row();
        if (gone)
            reveal.motion->deleteLater();
        return gone;
    });
    std::erase_if(closings, [](const Closing& closing) {
        // At the top an invalid `before` is normal; anywhere else it means the row the gap hung on
        // is gone.
        const bool gone = !closing.atTop && !closing.before.isValid();
        if (gone)
            closing.motion->deleteLater();
        return gone;
    });
    std::vector<RowLayout::Growing> growing;
    growing.reserve(reveals.size());
    for (const Reveal& reveal : reveals)
        growing.push_back({reveal.first.row(), reveal.last.row(), reveal.motion->value()});
    std::vector<RowLayout::Gap> gaps;
    gaps.reserve(closings.size());
    for (const Closing& closing : closings)
        gaps.push_back({gapAt(closing), gapHeight(closing)});
    layout.placeMoving(growing, gaps);
}

void RowListMotion::paintGoing(QPainter& painter, const RowLayout& layout, int width, const QRect& area) const
{
    for (const Closing& closing : closings) {
        const int gap = gapHeight(closing);
        if (gap <= 0 || closing.picture.isNull())
            continue;
        // The row after the gap is already pushed down, so the strip lies just above it: with that
        // row at 130 and a gap of 30, it runs from 100. This holds only if place() ran with the
        // same motion values.
        const QRect shown(0, layout.top(gapAt(closing)) - gap, width, gap);
        if (!shown.intersects(area))
            continue;
        painter.save();
        // Intersecting keeps the clip the painter came with, and the shrinking strip cuts the
        // picture off from below.
        painter.setClipRect(shown, Qt::IntersectClip);
        painter.setOpacity(std::clamp(closing.motion->value(), 0.0, 1.0));
        painter.drawPixmap(QPoint(0, shown.top() + closing.pictureTop), closing.picture);
        painter.restore();
    }
}

void RowListMotion::finished(KVAnimation* motion)
{
    const auto ends = [motion](const auto& each) { return each.motion == motion; };
    // Turns are left out of the count because they do not move rows.
    const bool moved = std::erase_if(reveals, ends) + std::erase_if(closings, ends) > 0;
    std::erase_if(turns, ends);
    motion->deleteLater();
    // Sent last, so that a receiver calling place() no longer finds the ended motion.
    if (moved)
        emit rowsSettled();
}
