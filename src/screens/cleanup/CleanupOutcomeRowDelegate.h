#pragma once

#include "screens/common/RowDelegate.h"

// Paints a row of a finished clean-up's lists (a CleanupOutcomeListModel):
// inset 8 left and right and 6 above and below (8 for failures), a row
// (spacing 12) of the category's badge (in the category's tint, or in the
// danger colour for failures), the name over the folder or the failure
// message (cut in the middle, or at the end for failures), a gap of at least
// 12 and the size in the secondary colour; a full-width hairline under every
// row but the last. The rows have no pointer highlight: they do nothing.
class CleanupOutcomeRowDelegate : public RowDelegate {
    Q_OBJECT

public:
    struct Geometry {
        QRect badge;
        QRect name;
        QRect detail;
        QRect size;
    };
    static Geometry geometry(const QRect& row, bool failed, int sizeWidth);
    static int contentHeight(bool failed);

    using RowDelegate::RowDelegate;

    int rowHeight(const QModelIndex& index) const override;
    int uniformRowHeight(const QAbstractItemModel* model) const override;

protected:
    void paintContent(QPainter& painter, const QRect& rect, const QStyleOptionViewItem& option,
                      const QModelIndex& index) const override;
    int dividerInset(const QModelIndex& index) const override;
    QRect highlightRect(const QRect& rect, const QModelIndex& index) const override;
};
