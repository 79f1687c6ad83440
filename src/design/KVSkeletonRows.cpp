/*
 * Lays out and paints a fixed-height list of placeholder rows. The geometry comes from static
 * functions of count, index and width that keep no state; the painter asks them afresh on every
 * paint, and they must agree on a pitch of rowHeight + 1, the extra point being the divider. The
 * count is the only state, and changing it resets the fixed height and asks for a repaint.
 */
#include "design/KVSkeletonRows.h"

#include "design/KVAccessibility.h"
#include "design/KVColor.h"
#include "design/KVPainter.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr int padding = 8;
constexpr int rowSpacing = 12;
constexpr int barSpacing = 4;
constexpr int dividerInset = 8;
constexpr int contentHeight = KVSkeletonRows::rowHeight - 2 * padding; // 22
// The row at its natural width: padding, block, spacing, the wider text bar,
// spacing, the trailing bar, padding.
constexpr int naturalWidth = padding + 22 + rowSpacing + 255 + rowSpacing + 48 + padding;
} // namespace

KVSkeletonRows::KVSkeletonRows(int count, QWidget* parent) : QWidget(parent), count_(std::max(count, 0))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(heightFor(count_));
    KVAccessibility::setRole(this, QAccessible::StaticText);
    setAccessibleName(QStringLiteral("Loading"));
}

void KVSkeletonRows::setCount(int count)
{
    count_ = std::max(count, 0);
    setFixedHeight(heightFor(count_));
    update();
}

int KVSkeletonRows::heightFor(int count)
{
    // Three rows take 3 * 38 + 2 = 116; without the early zero an empty list would come out at -1.
    return count <= 0 ? 0 : count * rowHeight + (count - 1);
}

std::vector<KVSkeletonRows::Block> KVSkeletonRows::rowBlocks(int index, int width)
{
    const qreal top = index * (rowHeight + 1) + padding;
    const qreal textLeft = padding + 22 + rowSpacing;
    // Centres the two text bars as one group: 10 + 4 + 8 = 22 fills the content height, so the
    // offset is 0 here.
    const qreal textTop = top + (contentHeight - (10 + barSpacing + 8)) / 2.0;
    // The trailing bar is measured from the right edge but held at textLeft, so a narrow list lets
    // it overlap the text bars and not the leading block.
    return {
        {QRectF(padding, top, 22, 22), 6, 1.0},
        {QRectF(textLeft, textTop, 170, 10), 5, 1.0},
        {QRectF(textLeft, textTop + 10 + barSpacing, 255, 8), 5, 0.55},
        {QRectF(std::max<qreal>(width - padding - 48, textLeft), top + (contentHeight - 10) / 2.0, 48, 10), 5, 1.0},
    };
}

std::vector<QRectF> KVSkeletonRows::dividers(int count, int width)
{
    std::vector<QRectF> lines;
    // Stops before the last row, which has no divider; the lines lie at y = 38, 77 and so on.
    for (int i = 0; i + 1 < count; ++i)
        lines.emplace_back(dividerInset, (i + 1) * rowHeight + i, width - 2 * dividerInset, 1);
    return lines;
}

QSize KVSkeletonRows::sizeHint() const
{
    return QSize(naturalWidth, heightFor(count_));
}

QSize KVSkeletonRows::minimumSizeHint() const
{
    return QSize(0, heightFor(count_));
}

void KVSkeletonRows::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int i = 0; i < count_; ++i)
        for (const Block& block : rowBlocks(i, width()))
            KVPainter::fill(painter, block.rect, block.radius,
                            KVColor::withOpacity(KVColor::surfaceRaised, block.opacity));
    for (const QRectF& line : dividers(count_, width()))
        painter.fillRect(line, KVColor::border);
}
