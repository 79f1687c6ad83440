#pragma once

#include "screens/common/RowDelegate.h"

struct CleanupListRow;

// Paints the rows of the cleanup results (a CleanupResultsListModel).
//
// A category's header: inset 16 left and right and 12 above and below, a row
// (spacing 12) of the tri-state checkbox, the category's badge, its title
// line (headline) over its rule (caption), a gap of at least 12, the size
// (safe while something is selected) and the chevron, turned down while the
// category is expanded (as far as the list's expansion motion has turned it);
// a full-width divider above every header but the first.
//
// An item: inset 50 on the leading side, 16 on the trailing side and 6 above
// and below, a row (spacing 12) of its checkbox, its name over the detail line
// (each cut in the middle), a gap of at least 12 and its size (safe while
// selected); the last item of a category has 4 points more below it. Items
// have no dividers between them.
class CleanupResultRowDelegate : public RowDelegate {
    Q_OBJECT

public:
    struct HeaderGeometry {
        QRect checkbox;
        QRect badge;
        QRect title;
        QRect rule;
        QRect size;
        QRect chevron;
    };
    struct ItemGeometry {
        QRect checkbox;
        QRect name;
        QRect detail;
        QRect size;
    };
    // Where the parts go within `header` (without its divider) and `item`
    // (without the space below it), the size text being `sizeWidth` wide.
    static HeaderGeometry headerGeometry(const QRect& header, int sizeWidth);
    static ItemGeometry itemGeometry(const QRect& item, int sizeWidth);
    static int headerHeight();
    static int itemHeight();
    static constexpr int spaceAfterCategory = 4;

    using RowDelegate::RowDelegate;

    int rowHeight(const QModelIndex& index) const override;
    // Read off the kind of each row and its place (a header under another has
    // its divider above it; the last item of a category its space below).
    std::vector<int> rowHeights(const QAbstractItemModel* model) const override;
    int lastRowTrim() const override { return 0; }
    QRect checkboxRect(const QRect& rowRect, const QModelIndex& index) const override;

protected:
    void paintContent(QPainter& painter, const QRect& rect, const QStyleOptionViewItem& option,
                      const QModelIndex& index) const override;
    bool hasDivider(const QModelIndex& index) const override;
    QRect highlightRect(const QRect& rect, const QModelIndex& index) const override;

private:
    static int heightOf(const CleanupListRow& row);
    // The row of `index` without its divider and its space below.
    static QRect bodyRect(const QRect& rowRect, const QModelIndex& index);
};
