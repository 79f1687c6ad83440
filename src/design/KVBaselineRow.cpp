/*
 * Lays widgets out in a row by their text baselines. Both sizeHint() and setGeometry() go through
 * place(), which turns a width into one frame per item: it adds up widths, shares out spare width
 * or takes back what is missing, then works out heights at the final widths and lines the
 * baselines up. The list of items is the only state kept here, and every query computes the
 * placement from it anew.
 */
#include "design/KVBaselineRow.h"

#include "design/KVText.h"

#include <QWidget>

#include <algorithm>

KVBaselineRow::KVBaselineRow(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

KVBaselineRow::~KVBaselineRow()
{
    // A QLayout leaves deleting its items to the subclass. The widgets belong to their parent
    // widget and stay.
    qDeleteAll(items);
}

void KVBaselineRow::addStretch(int minimum)
{
    // The minimum travels as the spacer's size hint, which is where place() reads it back.
    addItem(new QSpacerItem(minimum, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

void KVBaselineRow::addItem(QLayoutItem* item)
{
    items << item;
    invalidate();
}

int KVBaselineRow::count() const
{
    return static_cast<int>(items.size());
}

QLayoutItem* KVBaselineRow::itemAt(int index) const
{
    // value() gives null for an index out of range, which is how Qt's walks over a layout find its
    // end.
    return items.value(index);
}

QLayoutItem* KVBaselineRow::takeAt(int index)
{
    // QList::takeAt() needs a valid index, so the range is checked first. The caller owns the item
    // it gets.
    if (index < 0 || index >= items.size())
        return nullptr;
    return items.takeAt(index);
}

Qt::Orientations KVBaselineRow::expandingDirections() const
{
    for (const QLayoutItem* item : items)
        if (isStretch(item))
            return Qt::Horizontal;
    return {};
}

bool KVBaselineRow::isStretch(const QLayoutItem* item) const
{
    // spacerItem() is not a const method, hence the cast; the item is not changed.
    return const_cast<QLayoutItem*>(item)->spacerItem() != nullptr;
}

// With no spacing, a title of 80, a stretch of at least 8 and a button of 40 in a width of 200
// leave 72 spare. The stretch becomes 80 wide and the button starts at 160, ending at the trailing
// edge.
KVBaselineRow::Placement KVBaselineRow::place(int width) const
{
    Placement placement;
    // spacing() can be negative when the style gives none, which would make items overlap.
    const int gap = std::max(spacing(), 0);
    QList<int> widths;
    int fixed = 0;
    int stretchMinimum = 0;
    int stretches = 0;
    int visible = 0;
    for (const QLayoutItem* item : items) {
        // A spacer also reports itself as empty, so a stretch has to be told apart from a hidden
        // widget.
        const bool hidden = item->isEmpty() && !isStretch(item);
        int w = hidden ? 0 : item->sizeHint().width();
        if (isStretch(item)) {
            // A spacer's minimum size is 0 (it may shrink); its least width
            // is the width it was made with, its size hint.
            w = item->sizeHint().width();
            stretchMinimum += w;
            ++stretches;
        } else if (!hidden)
            fixed += w;
        if (!hidden)
            ++visible;
        widths << w;
    }
    const int gaps = std::max(visible - 1, 0) * gap;
    int spare = width - fixed - stretchMinimum - gaps;
    if (spare < 0) {
        // Too narrow: the first widget gives up width, down to its minimum.
        for (int i = 0; i < items.size(); ++i) {
            if (isStretch(items[i]) || items[i]->isEmpty())
                continue;
            const int least = items[i]->minimumSize().width();
            // A widget of 100 with a minimum of 80 in a row 30 too narrow gives 20; the row then
            // runs 10 past its width, since no other widget shrinks.
            const int give = std::min(widths[i] - least, -spare);
            widths[i] -= give;
            spare += give;
            break;
        }
    } else if (stretches > 0) {
        for (int i = 0; i < items.size(); ++i) {
            if (!isStretch(items[i]))
                continue;
            // Dividing what is left by the stretches still to come loses no pixel to rounding: 10
            // over three stretches gives 3, 3 and 4.
            const int share = spare / stretches;
            widths[i] += share;
            spare -= share;
            --stretches;
        }
    }

    // Heights and baselines at those widths.
    QList<int> heights;
    QList<int> baselines;
    // -1 stands for no baseline, so such items never raise the shared one.
    int baseline = -1;
    for (int i = 0; i < items.size(); ++i) {
        const QLayoutItem* item = items[i];
        int h = 0;
        int b = -1;
        if (!isStretch(item) && !item->isEmpty()) {
            // Asked only now, at the final width: wrapped text gets taller when its widget had to
            // give up width.
            h = item->hasHeightForWidth() ? item->heightForWidth(widths[i]) : item->sizeHint().height();
            b = KVText::firstBaseline(item->widget(), h);
        }
        heights << h;
        baselines << b;
        baseline = std::max(baseline, b);
    }
    int rowHeight = 0;
    for (int i = 0; i < items.size(); ++i) {
        // Baselines 20 and 14 with heights 26 and 18 put the second item 6 lower, ending at 24, so
        // the row is 26 high.
        if (baselines[i] >= 0)
            rowHeight = std::max(rowHeight, baseline - baselines[i] + heights[i]);
        else
            rowHeight = std::max(rowHeight, heights[i]);
    }

    int x = 0;
    for (int i = 0; i < items.size(); ++i) {
        const bool hidden = items[i]->isEmpty() && !isStretch(items[i]);
        const int y = baselines[i] >= 0 ? baseline - baselines[i] : (rowHeight - heights[i]) / 2;
        // Hidden items get a frame too, so that frames and items share their indices; they just do
        // not move x on.
        placement.frames << QRect(x, y, widths[i], heights[i]);
        if (!hidden)
            x += widths[i] + gap;
    }
    // x has run one gap past the last visible item. The lower bound covers a row with nothing
    // visible.
    placement.size = QSize(std::max(x - gap, 0), rowHeight);
    return placement;
}

QSize KVBaselineRow::sizeHint() const
{
    int width = 0;
    const int gap = std::max(spacing(), 0);
    int visible = 0;
    for (const QLayoutItem* item : items) {
        if (isStretch(item)) {
            width += item->minimumSize().width();
            ++visible;
        } else if (!item->isEmpty()) {
            width += item->sizeHint().width();
            ++visible;
        }
    }
    width += std::max(visible - 1, 0) * gap;
    const QMargins m = contentsMargins();
    return QSize(width, place(width).size.height()).grownBy(m);
}

QSize KVBaselineRow::minimumSize() const
{
    QSize hint = sizeHint();
    for (const QLayoutItem* item : items) {
        if (!isStretch(item) && !item->isEmpty()) {
            // Only the first visible widget can shrink, as in place(), so only its slack comes off
            // the hint.
            hint.rwidth() -= item->sizeHint().width() - item->minimumSize().width();
            break;
        }
    }
    return hint;
}

void KVBaselineRow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const Placement placement = place(inner.width());
    // The frames start at the row's own origin, so they are moved inside the margins here.
    for (int i = 0; i < items.size(); ++i)
        items[i]->setGeometry(placement.frames[i].translated(inner.topLeft()));
}
