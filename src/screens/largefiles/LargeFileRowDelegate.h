#pragma once

#include "screens/common/RowDelegate.h"

// Paints a row of the Large Files list (a LargeFilesListModel): inset 8 on
// every side, a row (spacing 12) of the checkbox, the file's icon (22 x 22),
// its name over the subtitle (each one line cut in the middle), a gap of at
// least 12 and the size (in the safe colour while ticked); a divider inset 8
// under every row but the last.
class LargeFileRowDelegate : public RowDelegate {
    Q_OBJECT

public:
    // Where the parts of a row go within `row` (the row without its divider),
    // the size text being `sizeWidth` wide.
    struct Geometry {
        QRect checkbox;
        QRect icon;
        QRect name;
        QRect subtitle;
        QRect size;
    };
    static Geometry geometry(const QRect& row, int sizeWidth);
    // The row's height without the divider.
    static int contentHeight();

    using RowDelegate::RowDelegate;

    int rowHeight(const QModelIndex& index) const override;
    int uniformRowHeight(const QAbstractItemModel* model) const override;
    QRect checkboxRect(const QRect& rowRect, const QModelIndex& index) const override;

protected:
    void paintContent(QPainter& painter, const QRect& rect, const QStyleOptionViewItem& option,
                      const QModelIndex& index) const override;
};
