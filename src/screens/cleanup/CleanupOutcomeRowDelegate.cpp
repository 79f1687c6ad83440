/*
 * Lays out and paints one result row as a badge, two stacked texts and a size, without a hover
 * highlight. The model's kind, failed or removed, selects the padding, the badge colour and where
 * the texts are cut. Painting measures the size text first, passes its width to geometry(), then
 * draws each part in the rectangle it gets back. Height and geometry use the same padding, so the
 * content fits the row that was reserved for it.
 */
#include "screens/cleanup/CleanupOutcomeRowDelegate.h"

#include "screens/cleanup/CleanCategoryTint.h"
#include "screens/cleanup/CleanupOutcomeListModel.h"
#include "screens/common/RowText.h"

#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVIconBadge.h"
#include "design/KVText.h"

#include <QPainter>

namespace {
constexpr int spacing = 12;
constexpr int side = 8;
constexpr int removedVertical = 6;
constexpr int failedVertical = 8;

bool isFailed(const QModelIndex& index)
{
    // The cast is unchecked: the index has to come directly from a CleanupOutcomeListModel, not
    // from a proxy model laid over one.
    return static_cast<const CleanupOutcomeListModel*>(index.model())->kind() == CleanupOutcomeListModel::Kind::failed;
}
} // namespace

int CleanupOutcomeRowDelegate::contentHeight(bool failed)
{
    // Asked for every row when the list lays out: the texts are measured once.
    static const int texts = RowText::lineHeight(KVFont::body()) + RowText::lineHeight(KVFont::caption());
    // The taller of the texts and the badge decides. If the texts are taller and measure 34, a
    // removed row is 2 * 6 + 34 = 46 high and a failed one 2 * 8 + 34 = 50.
    return 2 * (failed ? failedVertical : removedVertical) + std::max(texts, KVIconBadge::side);
}

CleanupOutcomeRowDelegate::Geometry CleanupOutcomeRowDelegate::geometry(const QRect& row, bool failed, int sizeWidth)
{
    const int vertical = failed ? failedVertical : removedVertical;
    const QRect inner = row.adjusted(side, vertical, -side, -vertical);
    Geometry parts;
    parts.badge = RowTextColumns::squareAt(inner, inner.left(), KVIconBadge::side);
    // QRect::right() is the last pixel inside, hence the + 1: a badge 28 wide at x = 8 ends at 35,
    // and the texts start at 35 + 1 + 12 = 48.
    const RowTextColumns columns =
        RowTextColumns::placeFileTexts(inner, parts.badge.right() + 1 + spacing, inner.right(), sizeWidth);
    parts.name = columns.top;
    parts.detail = columns.bottom;
    parts.size = columns.size;
    return parts;
}

int CleanupOutcomeRowDelegate::rowHeight(const QModelIndex& index) const
{
    return contentHeight(isFailed(index)) + dividerHeight;
}

int CleanupOutcomeRowDelegate::uniformRowHeight(const QAbstractItemModel* model) const
{
    // A list holds one kind of result.
    const auto* outcomes = dynamic_cast<const CleanupOutcomeListModel*>(model);
    // Equals rowHeight() for every row of the model, the last included. Another type of model has
    // no kind to read and yields 0.
    return outcomes ? contentHeight(outcomes->kind() == CleanupOutcomeListModel::Kind::failed) + dividerHeight : 0;
}

int CleanupOutcomeRowDelegate::dividerInset(const QModelIndex&) const
{
    return 0;
}

QRect CleanupOutcomeRowDelegate::highlightRect(const QRect&, const QModelIndex&) const
{
    return {};
}

void CleanupOutcomeRowDelegate::paintContent(QPainter& painter, const QRect& rect, const QStyleOptionViewItem&,
                                             const QModelIndex& index) const
{
    const auto* model = static_cast<const CleanupOutcomeListModel*>(index.model());
    const CleanItem& item = model->rowAt(index.row()).result.item;
    const bool failed = isFailed(index);
    const QString size = index.data(CleanupOutcomeListModel::sizeTextRole).toString();
    const Geometry parts = geometry(rect, failed, KVText::textWidth(KVFont::body(), size));
    // A cut in the middle keeps both ends of a name or folder readable; a failure message keeps
    // its beginning.
    const Qt::TextElideMode elide = failed ? Qt::ElideRight : Qt::ElideMiddle;
    // Saving and restoring confines antialiasing to the badge, so the texts and later rows are
    // drawn with the painter as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    KVIconBadge::paint(painter, parts.badge, item.category().iconName(),
                       failed ? KVColor::danger : cleanCategoryTint(item.category()));
    painter.restore();
    RowText::draw(painter, parts.name, item.name(), KVFont::body(), KVColor::textPrimary, elide);
    RowText::draw(painter, parts.detail, index.data(CleanupOutcomeListModel::detailRole).toString(), KVFont::caption(),
                  KVColor::textTertiary, elide);
    RowText::draw(painter, parts.size, size, KVFont::body(), KVColor::textSecondary, Qt::ElideRight);
}
