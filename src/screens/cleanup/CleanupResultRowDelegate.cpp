/*
 * Sizes and paints two sorts of row from one model: category headers and the items beneath them. A
 * row's full height can include a divider above a header or a space below a category's last item;
 * heightOf() adds these and bodyRect() takes them off again. Painting, the checkbox area and the
 * highlight all start from that body, so they stay aligned. Geometry is computed separately from
 * painting, which lets the checkbox be located without drawing anything. The disclosure chevron
 * turns with the expansion that the list view reports.
 */
#include "screens/cleanup/CleanupResultRowDelegate.h"

#include "screens/cleanup/CleanCategoryTint.h"
#include "screens/cleanup/CleanupResultsListModel.h"
#include "screens/cleanup/CleanupRowTexts.h"
#include "screens/common/RowListView.h"
#include "screens/common/RowText.h"

#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVIconBadge.h"
#include "design/KVSymbol.h"
#include "design/KVText.h"
#include "design/NativeCheckbox.h"

#include <QPainter>

namespace {
constexpr int spacing = 12;
constexpr int headerSide = 16;
constexpr int headerVertical = 12;
constexpr int chevronWidth = 12;
constexpr double chevronSize = 11.0;
constexpr int itemLeading = 50;
constexpr int itemTrailing = 16;
constexpr int itemVertical = 6;

// The index must belong directly to a CleanupResultsListModel, as the cast does not check it.
const CleanupListRow& rowOf(const QModelIndex& index)
{
    return static_cast<const CleanupResultsListModel*>(index.model())->rowAt(index.row());
}

int textsHeight(const QFont& top, const QFont& bottom)
{
    return RowText::lineHeight(top) + RowText::lineHeight(bottom);
}
} // namespace

// Both are asked for every row when the list lays out: measured once.
int CleanupResultRowDelegate::headerHeight()
{
    // The tallest of the texts, the checkbox and the badge decides: if the texts win with 36, a
    // header is 2 * 12 + 36 = 60 high, without any divider.
    static const int height =
        2 * headerVertical
        + std::max({textsHeight(KVFont::headline(), KVFont::caption()), int(NativeCheckbox::side), KVIconBadge::side});
    return height;
}

int CleanupResultRowDelegate::itemHeight()
{
    static const int height =
        2 * itemVertical + std::max(textsHeight(KVFont::body(), KVFont::caption()), int(NativeCheckbox::side));
    return height;
}

CleanupResultRowDelegate::HeaderGeometry CleanupResultRowDelegate::headerGeometry(const QRect& header, int sizeWidth)
{
    const QRect inner = header.adjusted(headerSide, headerVertical, -headerSide, -headerVertical);
    HeaderGeometry parts;
    parts.checkbox = RowTextColumns::squareAt(inner, inner.left(), NativeCheckbox::side);
    parts.badge = RowTextColumns::squareAt(inner, parts.checkbox.right() + 1 + spacing, KVIconBadge::side);
    // Set against the right edge: in a header spanning x = 0 to 399, the inner right is 383, so
    // the chevron starts at 383 + 1 - 12 = 372.
    parts.chevron = RowTextColumns::squareAt(inner, inner.right() + 1 - chevronWidth, chevronWidth);
    // The columns end at an inclusive right edge, hence the extra - 1: with the chevron at 372
    // they end at 359, leaving the 12 pixels from 360 to 371 free.
    const RowTextColumns columns =
        RowTextColumns::place(inner, parts.badge.right() + 1 + spacing, parts.chevron.left() - spacing - 1, sizeWidth,
                              KVFont::headline(), KVFont::caption(), KVFont::body());
    parts.title = columns.top;
    parts.rule = columns.bottom;
    parts.size = columns.size;
    return parts;
}

CleanupResultRowDelegate::ItemGeometry CleanupResultRowDelegate::itemGeometry(const QRect& item, int sizeWidth)
{
    // The left inset of 50, against 16 for a header, indents items under their category.
    const QRect inner = item.adjusted(itemLeading, itemVertical, -itemTrailing, -itemVertical);
    ItemGeometry parts;
    parts.checkbox = RowTextColumns::squareAt(inner, inner.left(), NativeCheckbox::side);
    const RowTextColumns columns =
        RowTextColumns::placeFileTexts(inner, parts.checkbox.right() + 1 + spacing, inner.right(), sizeWidth);
    parts.name = columns.top;
    parts.detail = columns.bottom;
    parts.size = columns.size;
    return parts;
}

int CleanupResultRowDelegate::rowHeight(const QModelIndex& index) const
{
    return heightOf(rowOf(index));
}

// Gives the same heights as asking rowHeight() row by row, since both go through heightOf(), but
// reads the rows straight from the model without an index for each. Another type of model gives an
// empty list.
std::vector<int> CleanupResultRowDelegate::rowHeights(const QAbstractItemModel* model) const
{
    const auto* results = dynamic_cast<const CleanupResultsListModel*>(model);
    if (!results)
        return {};
    std::vector<int> heights;
    heights.reserve(size_t(results->rows().size()));
    for (const CleanupListRow& row : results->rows())
        heights.push_back(heightOf(row));
    return heights;
}

// Anything added here has to be taken off on the same side in bodyRect(), or the content would be
// laid out in a body of the wrong height.
int CleanupResultRowDelegate::heightOf(const CleanupListRow& row)
{
    if (row.isCategory())
        return headerHeight() + (row.afterAnother ? dividerHeight : 0);
    return itemHeight() + (row.endsCategory ? spaceAfterCategory : 0);
}

// The part of the row that holds content. With a space of 4 after a category, a last item row from
// y = 100 to 149 has a body from 100 to 145; the other items use their whole row.
QRect CleanupResultRowDelegate::bodyRect(const QRect& rowRect, const QModelIndex& index)
{
    const CleanupListRow& row = rowOf(index);
    if (row.isCategory())
        return rowRect.adjusted(0, row.afterAnother ? dividerHeight : 0, 0, 0);
    return rowRect.adjusted(0, 0, 0, row.endsCategory ? -spaceAfterCategory : 0);
}

QRect CleanupResultRowDelegate::checkboxRect(const QRect& rowRect, const QModelIndex& index) const
{
    const QRect body = bodyRect(rowRect, index);
    // A size width of 0 will do because the checkbox is placed from the left edge and doesn't
    // depend on the size text. Using the painting geometry keeps this area on the box that is
    // drawn.
    return rowOf(index).isCategory() ? headerGeometry(body, 0).checkbox : itemGeometry(body, 0).checkbox;
}

bool CleanupResultRowDelegate::hasDivider(const QModelIndex&) const
{
    // Headers draw theirs above themselves.
    return false;
}

QRect CleanupResultRowDelegate::highlightRect(const QRect& rect, const QModelIndex& index) const
{
    // Leaves the divider above a header and the space after a category out of the highlight.
    return bodyRect(rect, index);
}

void CleanupResultRowDelegate::paintContent(QPainter& painter, const QRect& rect, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    const CleanupListRow& row = rowOf(index);
    const QRect body = bodyRect(rect, index);
    const QString size = index.data(CleanupResultsListModel::sizeTextRole).toString();
    // Measured in the font the size is drawn with further down, for both sorts of row, since the
    // columns are placed around this width.
    const int sizeWidth = KVText::textWidth(KVFont::body(), size);
    // Item rows are finished inside this branch, where row.item is not null; the code after it may
    // use only the header's fields.
    if (!row.isCategory()) {
        const ItemGeometry parts = itemGeometry(body, sizeWidth);
        paintCheckbox(painter, parts.checkbox, checkboxState(index), option, index);
        RowText::draw(painter, parts.name, row.item->name(), KVFont::body(), KVColor::textPrimary, Qt::ElideMiddle);
        RowText::draw(painter, parts.detail, index.data(CleanupResultsListModel::detailRole).toString(),
                      KVFont::caption(), KVColor::textTertiary, Qt::ElideMiddle);
        RowText::draw(painter, parts.size, size, KVFont::body(), CleanupRowTexts::itemSizeColor(row.selected),
                      Qt::ElideRight);
        return;
    }
    // Painted in the full row rectangle, because the body starts just below this strip.
    if (row.afterAnother)
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), dividerHeight), KVColor::border);
    const HeaderGeometry parts = headerGeometry(body, sizeWidth);
    paintCheckbox(painter, parts.checkbox, checkboxState(index), option, index);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    KVIconBadge::paint(painter, parts.badge, row.category.iconName(), cleanCategoryTint(row.category));
    painter.restore();
    RowText::draw(painter, parts.title, CleanupRowTexts::titleLine(row.category, row.count), KVFont::headline(),
                  KVColor::textPrimary, Qt::ElideRight);
    RowText::draw(painter, parts.rule, row.category.explanation(), KVFont::caption(), KVColor::textTertiary,
                  Qt::ElideRight);
    RowText::draw(painter, parts.size, size, KVFont::body(), CleanupRowTexts::categorySizeColor(row.selectedCount),
                  Qt::ElideRight);
    // The move and the rotation below change the painter's coordinates, so they are undone at the
    // end; otherwise whatever is painted next would be shifted and turned.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Puts the origin at the middle of the chevron, as rotate() turns around the origin and not
    // around the glyph.
    painter.translate(QPointF(parts.chevron.center()) + QPointF(0.5, 0.5));
    const auto* list = qobject_cast<const RowListView*>(option.widget);
    // A factor of 0 leaves the chevron pointing right, 1 turns it 90 degrees clockwise to point
    // down, and 0.5 gives 45 degrees. In a widget that isn't a RowListView, the row's own flag
    // picks one of the two ends.
    painter.rotate(90.0 * (list ? list->expansion(index) : (row.expanded ? 1.0 : 0.0)));
    painter.setFont(KVSymbol::font(chevronSize));
    painter.setPen(KVColor::textTertiary);
    // The box runs from -12 to 12 both ways, so its centre is the origin and the glyph has room
    // beyond the chevron's own 12 pixels while it turns.
    painter.drawText(QRectF(-chevronWidth, -chevronWidth, 2 * chevronWidth, 2 * chevronWidth), Qt::AlignCenter,
                     KVSymbol::glyph(QStringLiteral("chevron.right")));
    painter.restore();
}
