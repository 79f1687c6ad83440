#pragma once

#include "screens/common/RowDelegate.h"

class RowFigureMotion;
class RowListView;

// Paints a line of the Apps list (an AppsListModel): inset 8 on every side, a
// column (spacing 6) of a row (spacing 12) of the application's icon (28 x
// 28), its name over the subtitle (cut in the middle), a gap of at least 12,
// the size (or "Measuring…" in the caption style) and the chevron, over the
// size bar indented 40; a divider inset 8 under every line but the last.
// As a row's size arrives or changes, and as the bars are scaled to a new
// largest size, its bar grows along KVMotion::fill and its size rolls
// (RowFigureMotion), repainting that row alone.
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

    // Paints the rows of `list`.
    explicit InstalledAppRowDelegate(RowListView* list);

    // The rows' figures on their way, for tests.
    const RowFigureMotion* figureMotion() const { return figureMotion_; }

    int rowHeight(const QModelIndex& index) const override;
    int uniformRowHeight(const QAbstractItemModel* model) const override;

protected:
    void paintContent(QPainter& painter, const QRect& rect, const QStyleOptionViewItem& option,
                      const QModelIndex& index) const override;

private:
    RowFigureMotion* figureMotion_;
};
