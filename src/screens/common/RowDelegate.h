#pragma once

#include "design/NativeCheckbox.h"

#include <QStyledItemDelegate>

#include <vector>

// The delegate of a RowListView: paints one row of the design system (the
// hover highlight, the row's own content, the focus ring of the focused row,
// the divider under it) and says how tall a row is and where its checkbox
// lies. Subclasses paint the content and give the heights.
//
// The highlight is KVColor::surfaceHover in a rounded rectangle of radius 7
// over the row (without its divider), as far on its way as the list's pointer
// highlight of the row has come (RowListView::rowHighlight; fully with
// QStyle::State_MouseOver when painted outside a list); the focus ring is the accent ring of
// the design's focus; the divider is 1 point of KVColor::border, inset
// dividerInset(row) on both sides, drawn under every row but the last, and
// the row's height includes it.
class RowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int dividerHeight = 1;
    static constexpr int cornerRadius = 7;

    using QStyledItemDelegate::QStyledItemDelegate;

    // The height of the row of `index`, its divider included.
    virtual int rowHeight(const QModelIndex& index) const = 0;
    // The height of every row of `model` when they are all alike, else 0.
    virtual int uniformRowHeight(const QAbstractItemModel* model) const;
    // The heights of all rows of `model`, in order, for a delegate that
    // reads them off the model's rows in one go; empty (the default): each
    // row is asked with rowHeight().
    virtual std::vector<int> rowHeights(const QAbstractItemModel* model) const;
    // How much of the last row's height the list leaves out (its divider,
    // which is not drawn after the last row).
    virtual int lastRowTrim() const { return dividerHeight; }
    // The rectangle of the row's checkbox within `rowRect` (null: it has none).
    virtual QRect checkboxRect(const QRect& rowRect, const QModelIndex& index) const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    // Paints the row's content into `rect` (the row without its divider).
    virtual void paintContent(QPainter& painter, const QRect& rect, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const = 0;
    // Whether the row of `index` has a divider under it when it is not the
    // last, and its inset; the default: every row, inset 8.
    virtual bool hasDivider(const QModelIndex& index) const;
    virtual int dividerInset(const QModelIndex& index) const;
    // Whether the row shows the pointer highlight (the whole row by default).
    virtual QRect highlightRect(const QRect& rect, const QModelIndex& index) const;

    // Paints the row's checkbox in `box` as NativeCheckbox draws itself: with
    // its own pointer highlight and pressed look as the list shows them.
    static void paintCheckbox(QPainter& painter, const QRect& box, NativeCheckbox::State state,
                              const QStyleOptionViewItem& option, const QModelIndex& index);
    // The row's checkbox state (Qt::CheckStateRole) as the box shows it.
    static NativeCheckbox::State checkboxState(const QModelIndex& index);
};
