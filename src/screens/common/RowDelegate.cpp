#include "screens/common/RowDelegate.h"

#include "design/KVColor.h"
#include "design/KVPainter.h"
#include "design/KVText.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

QRect RowDelegate::checkboxRect(const QRect&, const QModelIndex&) const
{
    return {};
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
    return QSize(0, rowHeight(index));
}

void RowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool divided = hasDivider(index);
    const QRect content = divided ? option.rect.adjusted(0, 0, 0, -dividerHeight) : option.rect;
    painter->save();
    const QRect highlight = highlightRect(content, index);
    if ((option.state & QStyle::State_MouseOver) && !highlight.isEmpty())
        KVPainter::fill(*painter, highlight, cornerRadius, KVColor::surfaceHover);
    paintContent(*painter, content, option, index);
    if (option.state & QStyle::State_HasFocus) {
        painter->setRenderHint(QPainter::Antialiasing);
        KVPainter::focusRing(*painter, QRectF(content), cornerRadius, KVColor::accent);
    }
    if (divided && option.viewItemPosition != QStyleOptionViewItem::End) {
        const int inset = dividerInset(index);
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
        QToolTip::hideText();
        return true;
    }
    // File paths are outside input: shown exactly as written.
    QToolTip::showText(event->globalPos(), KVText::plainToolTip(text), view->viewport(), view->visualRect(index));
    return true;
}
