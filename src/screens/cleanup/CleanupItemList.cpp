/*
 * Reserves the height of all items while only some of them have a row widget. `shown` and `rows`
 * run in parallel by index, and `rowsById` finds the made rows by item id, so a change to one has
 * to reach the others. RowsNearScreen calls back with a range of indexes, makeRowAt fills the
 * empty slots in it, and placeRow sets positions by arithmetic instead of a layout. When the items
 * change, setItems carries existing rows to their new indexes and deletes those without an item.
 */
#include "screens/cleanup/CleanupItemList.h"

#include "design/KVFont.h"
#include "screens/cleanup/CleanupItemRow.h"
#include "screens/cleanup/RowsNearScreen.h"

#include <QFontMetrics>

namespace {
constexpr int rowVerticalPadding = 6;
} // namespace

int CleanupItemList::rowHeight()
{
    // Worked out once, on the first call, which needs a running QGuiApplication for the font
    // metrics. With a body line of 17 and a caption line of 14 the height is 17 + 14 + 2 * 6 = 43.
    static const int height = QFontMetrics(KVFont::body()).height() + QFontMetrics(KVFont::caption()).height()
                              + 2 * rowVerticalPadding;
    return height;
}

// `actions` is kept by reference and handed on to each row, so it has to outlive the list.
CleanupItemList::CleanupItemList(const QList<CleanItem>& items, const DesktopActions& actions, QWidget* parent)
    : QWidget(parent),
      shown(items),
      desktop(actions),
      nearScreen(new RowsNearScreen(this, rowHeight(), [this](qsizetype first, qsizetype last) {
          for (qsizetype i = first; i <= last; ++i)
              makeRowAt(i);
      }))
{
    // The slots must exist before RowsNearScreen asks for rows, since makeRowAt reads its slot
    // first.
    rows.resize(shown.size(), nullptr);
    nearScreen->setCount(shown.size());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

CleanupItemList::~CleanupItemList() = default;

QSize CleanupItemList::sizeHint() const
{
    // Three rows of 43 give 3 * 43 + 4 = 133, whether or not their widgets exist. The width of 0
    // makes no demand on the parent.
    return QSize(0, static_cast<int>(shown.size()) * rowHeight() + bottomPadding);
}

void CleanupItemList::setItems(const QList<CleanItem>& items)
{
    // The usual change (a toggle): the same items in the same order.
    bool sameItems = items.size() == shown.size();
    for (qsizetype i = 0; sameItems && i < items.size(); ++i)
        sameItems = items.at(i) == shown.at(i);
    shown = items;
    if (sameItems) {
        // A toggle counts as "same items", so the made rows still need their new item to show the
        // tick. Places and height are unchanged, which is why this path can return early.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (CleanupItemRow* row = rows.at(i))
                row->setItem(shown.at(i));
        }
        return;
    }

    // Items left or changed places: keep the rows of the items still here.
    QHash<QUuid, qsizetype> indexById;
    indexById.reserve(shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i)
        indexById.insert(shown.at(i).id(), i);
    QList<CleanupItemRow*> next(shown.size(), nullptr);
    for (CleanupItemRow* row : std::as_const(rows)) {
        if (!row)
            continue;
        // Rows follow their item's id, not their index. With items A, B, C and rows for A and C,
        // removing B moves C's row from slot 2 to slot 1.
        const auto found = indexById.constFind(row->item().id());
        if (found == indexById.constEnd() || next.at(*found)) {
            rowsById.remove(row->item().id());
            delete row;
            continue;
        }
        next[*found] = row;
    }
    rows = next;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (CleanupItemRow* row = rows.at(i)) {
            // The same id can come with new details, so a kept row gets its item again as well as
            // its new place.
            row->setItem(shown.at(i));
            placeRow(i);
        }
    }
    updateGeometry();
    // Comes last because the callback indexes both `shown` and `rows`, which have their new length
    // only now.
    nearScreen->setCount(shown.size());
}

CleanupItemRow* CleanupItemList::makeRow(const QUuid& id)
{
    // Searches the items and not rowsById, which knows only the rows already made.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown.at(i).id() == id)
            return makeRowAt(i);
    }
    return nullptr;
}

CleanupItemRow* CleanupItemList::makeRowAt(qsizetype index)
{
    if (CleanupItemRow* existing = rows.at(index))
        return existing;
    auto* row = new CleanupItemRow(shown.at(index), desktop, this);
    const QUuid id = shown.at(index).id();
    // Captures the id instead of the index, since setItems can move the row to another index.
    // onToggleItem is looked up at the press, so it may be assigned after rows were made.
    row->onToggle = [this, id] {
        if (onToggleItem)
            onToggleItem(id);
    };
    row->onExclude = [this](const CleanItem& item) {
        if (onExclude)
            onExclude(item);
    };
    rows[index] = row;
    rowsById.insert(id, row);
    placeRow(index);
    // Qt leaves a child hidden when it is added to a parent that is already visible, until it is
    // shown explicitly.
    row->show();
    return row;
}

void CleanupItemList::placeRow(qsizetype index)
{
    rows.at(index)->setGeometry(0, static_cast<int>(index) * rowHeight(), width(), rowHeight());
}

void CleanupItemList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Rows have no layout, so each made row must be given the new width by hand; empty slots get
    // theirs in makeRowAt.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i))
            placeRow(i);
    }
}
