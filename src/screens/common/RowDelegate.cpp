/*
 * Paints a list row in layers and supplies the defaults that subclasses override. paint() asks the
 * virtual methods for divider, inset and highlight, then draws the highlight, the subclass's
 * content, the focus ring and the divider in that order. Pointer state comes from the RowListView
 * found in the style option, with a fallback when the row is painted elsewhere.
 */
#include "screens/common/RowDelegate.h"

#include "design/KVColor.h"
#include "design/KVPainter.h"
#include "design/KVText.h"
#include "screens/common/RowListView.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

QRect RowDelegate::checkboxRect(const QRect&, const QModelIndex&) const
{
    return {};
}

int RowDelegate::uniformRowHeight(const QAbstractItemModel*) const
{
    return 0;
}

std::vector<int> RowDelegate::rowHeights(const QAbstractItemModel*) const
{
    return {};
}

void RowDelegate::paintCheckbox(QPainter& painter, const QRect& box, NativeCheckbox::State state,
                                const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Outside a RowListView the cast gives null, and the box is drawn with no highlight and not
    // pressed.
    const auto* list = qobject_cast<const RowListView*>(option.widget);
    NativeCheckbox::paint(painter, box, state, list ? list->checkboxHighlight(index) : 0.0,
                          list && list->isCheckboxDown(index), false);
}

NativeCheckbox::State RowDelegate::checkboxState(const QModelIndex& index)
{
    // A row without check data gives 0, which is Qt::Unchecked, and so shows as off.
    switch (index.data(Qt::CheckStateRole).toInt()) {
    case Qt::Checked:
        return NativeCheckbox::State::on;
    case Qt::PartiallyChecked:
        return NativeCheckbox::State::mixed;
    default:
        return NativeCheckbox::State::off;
    }
}

bool RowDelegate::hasDivider(const QModelIndex&) const
{
    return true;
}

int RowDelegate::dividerInset(const QModelIndex&) const
{
    return 8;
}

QRect RowDelegate::highlightRect(const QRect& rect, const QModelIndex&) const
{
    return rect;
}

QSize RowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // Only the height counts here; the width is left at 0.
    return QSize(0, rowHeight(index));
}

void RowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool divided = hasDivider(index);
    // A row 41 high leaves 40 for its content. The last row is shortened too, although no line is
    // drawn there.
    const QRect content = divided ? option.rect.adjusted(0, 0, 0, -dividerHeight) : option.rect;
    // The painter is shared with the rows painted after this one, so the render hint and whatever
    // paintContent() changes are undone by the restore at the end.
    painter->save();
    const QRect highlight = highlightRect(content, index);
    const auto* list = qobject_cast<const RowListView*>(option.widget);
    const double hover = list ? list->rowHighlight(index) : (option.state & QStyle::State_MouseOver ? 1.0 : 0.0);
    // A subclass turns the highlight off for a row by returning an empty rectangle from
    // highlightRect().
    if (hover > 0.0 && !highlight.isEmpty())
        KVPainter::fill(*painter, highlight, cornerRadius, KVColor::mix(Qt::transparent, KVColor::surfaceHover, hover));
    paintContent(*painter, content, option, index);
    if (option.state & QStyle::State_HasFocus) {
        painter->setRenderHint(QPainter::Antialiasing);
        KVPainter::focusRing(*painter, QRectF(content), cornerRadius, KVColor::accent);
    }
    if (divided && option.viewItemPosition != QStyleOptionViewItem::End) {
        const int inset = dividerInset(index);
        // QRect::bottom() is the last pixel row inside the rectangle, hence the + 1. For a row at
        // 0, 41 high and 300 wide with inset 8, the line lies at y 40, from x 8, 284 wide.
        painter->fillRect(QRect(option.rect.left() + inset, option.rect.bottom() - dividerHeight + 1,
                                option.rect.width() - 2 * inset, dividerHeight),
                          KVColor::border);
    }
    painter->restore();
}

bool RowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem&,
                            const QModelIndex& index)
{
    if (!event || !view || event->type() != QEvent::ToolTip)
        return false;
    const QString text = index.data(Qt::ToolTipRole).toString();
    if (text.isEmpty()) {
        // Moving to a row without a tip takes down the one still showing from another row.
        QToolTip::hideText();
        return true;
    }
    // File paths are outside input: shown exactly as written.
    QToolTip::showText(event->globalPos(), KVText::plainToolTip(text), view->viewport(), view->visualRect(index));
    return true;
}
