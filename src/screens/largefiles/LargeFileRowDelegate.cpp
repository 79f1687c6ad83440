/*
 * Paints a Large Files row directly from the model instead of holding widgets for it. geometry()
 * alone decides where the parts lie: paintContent() draws into its rectangles and checkboxRect()
 * returns its checkbox square. Every row has the same height, the measured content plus the
 * divider.
 */
#include "screens/largefiles/LargeFileRowDelegate.h"

#include "screens/common/FileIcons.h"
#include "screens/common/RowText.h"
#include "screens/largefiles/LargeFilesListModel.h"

#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVText.h"
#include "design/NativeCheckbox.h"

#include <QPainter>

namespace {
constexpr int inset = 8;
constexpr int spacing = 12;
constexpr int iconSide = 22;
} // namespace

int LargeFileRowDelegate::contentHeight()
{
    // Asked for every row when the list lays out: measured once.
    static const int height = [] {
        const int texts = RowText::lineHeight(KVFont::body()) + RowText::lineHeight(KVFont::caption());
        // The tallest of the two text lines, the checkbox and the icon decides: if the texts win
        // with 30, the content is 2 * 8 + 30 = 46 high.
        return 2 * inset + std::max({texts, int(NativeCheckbox::side), iconSide});
    }();
    return height;
}

LargeFileRowDelegate::Geometry LargeFileRowDelegate::geometry(const QRect& row, int sizeWidth)
{
    const QRect inner = row.adjusted(inset, inset, -inset, -inset);
    Geometry parts;
    parts.checkbox = RowTextColumns::squareAt(inner, inner.left(), NativeCheckbox::side);
    // QRect::right() is the last column inside the rectangle, hence the + 1: an icon from 40 to 61
    // (22 wide) puts the texts at 61 + 1 + 12 = 74.
    parts.icon = RowTextColumns::squareAt(inner, parts.checkbox.right() + 1 + spacing, iconSide);
    const RowTextColumns columns =
        RowTextColumns::placeFileTexts(inner, parts.icon.right() + 1 + spacing, inner.right(), sizeWidth);
    parts.name = columns.top;
    parts.subtitle = columns.bottom;
    parts.size = columns.size;
    return parts;
}

int LargeFileRowDelegate::rowHeight(const QModelIndex&) const
{
    return contentHeight() + dividerHeight;
}

int LargeFileRowDelegate::uniformRowHeight(const QAbstractItemModel*) const
{
    return contentHeight() + dividerHeight;
}

QRect LargeFileRowDelegate::checkboxRect(const QRect& rowRect, const QModelIndex&) const
{
    // Takes off the divider that rowHeight() added, so the square is placed within the content
    // alone. The size width can be 0 because the checkbox's place does not depend on it.
    return geometry(rowRect.adjusted(0, 0, 0, -dividerHeight), 0).checkbox;
}

void LargeFileRowDelegate::paintContent(QPainter& painter, const QRect& rect, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    // The cast is unchecked: the index must come from a LargeFilesListModel itself, not from a
    // proxy around it.
    const auto* model = static_cast<const LargeFilesListModel*>(index.model());
    const LargeFile& file = model->fileAt(index.row());
    const bool ticked = model->isTicked(index.row());
    const QString size = index.data(LargeFilesListModel::sizeTextRole).toString();
    // The size text is measured first, since its width goes into placing the text columns.
    const Geometry parts = geometry(rect, KVText::textWidth(KVFont::body(), size));
    paintCheckbox(painter, parts.checkbox, ticked ? NativeCheckbox::State::on : NativeCheckbox::State::off, option,
                  index);
    FileIcons::icon(file.id_, FileIcons::Kind::file).paint(&painter, parts.icon);
    // Eliding in the middle keeps both the start of a long name and its extension readable.
    RowText::draw(painter, parts.name, file.name, KVFont::body(), KVColor::textPrimary, Qt::ElideMiddle);
    RowText::draw(painter, parts.subtitle, index.data(LargeFilesListModel::subtitleRole).toString(), KVFont::caption(),
                  KVColor::textTertiary, Qt::ElideMiddle);
    RowText::draw(painter, parts.size, size, KVFont::body(), ticked ? KVColor::safe : KVColor::textPrimary,
                  Qt::ElideRight);
}
