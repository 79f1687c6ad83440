#include "screens/cleanup/CleanupItemList.h"

#include "design/KVFont.h"
#include "screens/cleanup/CleanupItemRow.h"

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int rowVerticalPadding = 6;
// How far above and below the visible part rows are made ahead of time.
constexpr int minimumLookAhead = 600;
} // namespace

int CleanupItemList::rowHeight()
{
    static const int height = QFontMetrics(KVFont::body()).height() + QFontMetrics(KVFont::caption()).height()
                              + 2 * rowVerticalPadding;
    return height;
}

CleanupItemList::CleanupItemList(const QList<CleanItem>& items, const DesktopActions& actions, QWidget* parent)
    : QWidget(parent), shown(items), desktop(actions)
{
    rows.resize(shown.size(), nullptr);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

CleanupItemList::~CleanupItemList() = default;

QSize CleanupItemList::sizeHint() const
{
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
            row->setItem(shown.at(i));
            placeRow(i);
        }
    }
    updateGeometry();
    scheduleVisibleRows();
}

CleanupItemRow* CleanupItemList::makeRow(const QUuid& id)
{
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
    row->show();
    return row;
}

void CleanupItemList::placeRow(qsizetype index)
{
    rows.at(index)->setGeometry(0, static_cast<int>(index) * rowHeight(), width(), rowHeight());
}

void CleanupItemList::makeVisibleRows()
{
    scheduled = false;
    if (!isVisible() || shown.isEmpty())
        return;
    const QRect visible = visibleRegion().boundingRect();
    if (visible.isEmpty())
        return;
    const int ahead = std::max(minimumLookAhead, visible.height());
    const int height = rowHeight();
    const qsizetype first = std::max(0, (visible.top() - ahead) / height);
    const qsizetype last = std::min<qsizetype>(shown.size() - 1, (visible.bottom() + ahead) / height);
    for (qsizetype i = first; i <= last; ++i)
        makeRowAt(i);
}

void CleanupItemList::scheduleVisibleRows()
{
    if (scheduled)
        return;
    scheduled = true;
    QTimer::singleShot(0, this, [this] { makeVisibleRows(); });
}

void CleanupItemList::watchScrollArea()
{
    if (scrollArea)
        return;
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(ancestor)) {
            scrollArea = area;
            // The rows are made before the scrolled part is painted.
            connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { makeVisibleRows(); });
            return;
        }
    }
}

void CleanupItemList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    watchScrollArea();
    makeVisibleRows();
}

void CleanupItemList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i))
            placeRow(i);
    }
    makeVisibleRows();
}

void CleanupItemList::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    scheduleVisibleRows();
}

void CleanupItemList::paintEvent(QPaintEvent* event)
{
    // Anything that brought rows on screen without a scroll or a move (a
    // taller window) shows up here: their rows follow at once.
    const int height = rowHeight();
    const qsizetype first = std::max(0, event->rect().top() / height);
    const qsizetype last = std::min<qsizetype>(shown.size() - 1, event->rect().bottom() / height);
    for (qsizetype i = first; i <= last; ++i) {
        if (!rows.at(i)) {
            scheduleVisibleRows();
            return;
        }
    }
}
