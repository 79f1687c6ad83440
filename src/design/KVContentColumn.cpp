/*
 * Wraps one widget in a private single-item layout that keeps it padded, centred and limited in
 * width. Placement and height for width both go through contentRect(), so the height asked for
 * matches the width the content is later given.
 */
#include "design/KVContentColumn.h"

#include <QLayout>
#include <QWidgetItem>

#include <algorithm>

namespace {

// Places the one content widget at KVContentColumn::contentRect() and asks
// for its height at the column's width.
class ContentColumnLayout : public QLayout {
public:
    explicit ContentColumnLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
    ~ContentColumnLayout() override { delete item; }

    void addItem(QLayoutItem* added) override
    {
        // The layout owns its single item, so a second one replaces the first; deleting a widget's
        // item leaves the widget itself alive.
        delete item;
        item = added;
    }
    int count() const override { return item ? 1 : 0; }
    QLayoutItem* itemAt(int index) const override { return index == 0 ? item : nullptr; }
    QLayoutItem* takeAt(int index) override
    {
        if (index != 0)
            return nullptr;
        // Ownership passes to the caller, so the pointer is cleared to keep the destructor from
        // deleting the item again.
        QLayoutItem* taken = item;
        item = nullptr;
        return taken;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }

    bool hasHeightForWidth() const override { return item && item->hasHeightForWidth(); }
    int heightForWidth(int width) const override
    {
        // Only the width matters here. An offer of 1200 gives an inner width of 1072, and the 48
        // points of vertical padding are added to the height found for that.
        const int inner = KVContentColumn::contentRect(QSize(width, 0)).width();
        return item->heightForWidth(inner) + 2 * KVContentColumn::padding;
    }

    QSize sizeHint() const override { return withPadding(item ? item->sizeHint() : QSize()); }
    QSize minimumSize() const override { return withPadding(item ? item->minimumSize() : QSize()); }

    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        if (item)
            item->setGeometry(KVContentColumn::contentRect(rect.size()).translated(rect.topLeft()));
    }

private:
    static QSize withPadding(QSize size)
    {
        const int twice = 2 * KVContentColumn::padding;
        // An empty QSize is -1 by -1; raising it to 0 first makes an empty layout ask for exactly
        // 48 by 48.
        return QSize(std::max(size.width(), 0) + twice, std::max(size.height(), 0) + twice);
    }

    QLayoutItem* item = nullptr;
};

} // namespace

KVContentColumn::KVContentColumn(QWidget* content, QWidget* parent) : QWidget(parent), content_(content)
{
    auto* layout = new ContentColumnLayout(this);
    layout->addWidget(content);
}

QRect KVContentColumn::contentRect(const QSize& offered)
{
    const int column = std::min(offered.width(), maximumColumnWidth);
    // Offered 1400 by 900, the column is 1120 wide, left is 140 + 24 = 164 and the content gets
    // 1072 by 852.
    const int left = (offered.width() - column) / 2 + padding;
    return QRect(left, padding, std::max(column - 2 * padding, 0), std::max(offered.height() - 2 * padding, 0));
}
