#pragma once

#include "engine/models/CleanItem.h"

#include <QHash>
#include <QList>
#include <QUuid>
#include <QWidget>

#include <functional>

class CleanupItemRow;
class RowsNearScreen;
struct DesktopActions;

// The item rows of one clean-up category: one CleanupItemRow per item, in
// order, each as high as rowHeight(), with 4 points below the last.
//
// A scan can find thousands of items, so a row widget is made only for the
// items on screen or near it (RowsNearScreen); the rows made stay. setItems() updates the rows that exist in place and moves them when
// items left the list; rows of items that are not near the screen yet are
// made from the current items when they come near it.
class CleanupItemList : public QWidget {
    Q_OBJECT

public:
    static constexpr int bottomPadding = 4;

    CleanupItemList(const QList<CleanItem>& items, const DesktopActions& actions, QWidget* parent = nullptr);
    ~CleanupItemList() override;

    std::function<void(const QUuid&)> onToggleItem;
    std::function<void(const CleanItem&)> onExclude;

    void setItems(const QList<CleanItem>& items);
    const QList<CleanItem>& items() const { return shown; }

    // The height of every item row.
    static int rowHeight();

    // The row of the item with `id` once it has been made, else nullptr.
    CleanupItemRow* row(const QUuid& id) const { return rowsById.value(id); }
    // Makes the row of the item with `id` (to reach it from the keyboard or
    // a test) and returns it; nullptr when no item has that id.
    CleanupItemRow* makeRow(const QUuid& id);
    qsizetype madeRowCount() const { return rowsById.size(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CleanupItemRow* makeRowAt(qsizetype index);
    void placeRow(qsizetype index);

    QList<CleanItem> shown;
    const DesktopActions& desktop;
    // One entry per item: its row, or nullptr while none has been made.
    QList<CleanupItemRow*> rows;
    QHash<QUuid, CleanupItemRow*> rowsById;
    RowsNearScreen* nearScreen;
};
