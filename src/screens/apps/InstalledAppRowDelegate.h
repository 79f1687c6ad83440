#pragma once

#include "screens/common/RowDelegate.h"

// Paints a line of the Apps list (an AppsListModel): inset 8 on every side, a
// column (spacing 6) of a row (spacing 12) of the application's icon (28 x
// 28), its name over the subtitle (cut in the middle), a gap of at least 12,
// the size (or "Measuring…" in the caption style) and the chevron, over the
// size bar indented 40; a divider inset 8 under every line but the last.
class InstalledAppRowDelegate : public RowDelegate {
    Q_OBJECT

public:
    struct Geometry {
        QRect icon;
        QRect name;
        QRect subtitle;
        QRect size;
        QRect chevron;
        QRect bar;
    };
    // Where the parts go within `row` (without its divider), the size text
    // being `sizeWidth` wide.
    static Geometry geometry(const QRect& row, int sizeWidth);
    static int contentHeight();

    using RowDelegate::RowDelegate;

    int rowHeight(const QModelIndex& index) const override;
    int uniformRowHeight(const QAbstractItemModel* model) const override;

protected:
    void paintContent(QPainter& painter, const QRect& rect, const QStyleOptionViewItem& option,
                      const QModelIndex& index) const override;
};
