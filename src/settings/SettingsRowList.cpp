#include "settings/SettingsRowList.h"

#include "settings/SettingsForm.h"
#include "settings/SettingsRowsAccessible.h"

#include "screens/common/RowListAnnouncer.h"

#include "design/KVColor.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

namespace {
// Between a row and the hairline under it, and between the hairline and
// the next row.
constexpr int rowSpacing = 8;
constexpr int dividerHeight = 1;
} // namespace

// Where the rows live: as tall as all of them, painting the hairlines
// between them.
class SettingsRowList::Body : public QWidget {
public:
    explicit Body(SettingsRowList* owner) : QWidget(owner), list(owner) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const int step = list->pitch();
        if (step <= 0)
            return;
        QPainter painter(this);
        const QRect area = event->rect();
        const qsizetype last = std::min<qsizetype>(list->count() - 1, area.bottom() / step + 1);
        for (qsizetype i = std::max(0, area.top() / step - 1); i < last; ++i)
            painter.fillRect(0, list->rowRect(i).bottom() + 1 + rowSpacing, width(), dividerHeight, KVColor::border);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        list->placeRows();
    }

private:
    SettingsRowList* list;
};

SettingsRowList::SettingsRowList(const QString& emptyText, QWidget* parent)
    : QWidget(parent), emptyLabel_(SettingsForm::caption(emptyText)), rowsView_(new Body(this))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(emptyLabel_);
    outer->addWidget(rowsView_);
    rowsView_->setFixedHeight(0);
    rowsView_->hide();
    SettingsRowsAccessible::attach(this);
}

int SettingsRowList::pitch() const
{
    return rowHeight > 0 ? rowHeight + 2 * rowSpacing + dividerHeight : 0;
}

QRect SettingsRowList::rowRect(qsizetype index) const
{
    return QRect(0, int(index * pitch()), rowsView_->width(), rowHeight);
}

void SettingsRowList::setRows(const QStringList& keys, std::function<QWidget*(qsizetype)> make,
                              std::function<void(QWidget*, qsizetype)> refresh)
{
    order = keys;
    makeRow = std::move(make);
    refreshRow = std::move(refresh);
    watchScrolling();
    if (rowHeight == 0 && !order.isEmpty()) {
        // Every row is as tall as the first.
        QWidget* first = made.value(order.first());
        if (!first) {
            first = makeRow(0);
            first->setParent(rowsView_);
            made.insert(order.first(), first);
        }
        first->ensurePolished();
        rowHeight = std::max(1, first->sizeHint().height());
    }
    rowsView_->setFixedHeight(order.isEmpty() ? 0 : int(order.size() * pitch()) - 2 * rowSpacing - dividerHeight);
    placeRows(true);
    emptyLabel_->setVisible(order.isEmpty());
    rowsView_->setVisible(!order.isEmpty());
    rowsView_->update();
}

std::pair<qsizetype, qsizetype> SettingsRowList::reach() const
{
    const int step = pitch();
    if (step <= 0)
        return {0, 0};
    // A screen reader reads the list from its rows, not from the screen:
    // while one listens, every row is made.
    if (QAccessible::isActive())
        return {0, order.size()};
    // The part of the list in sight: the scrolling area's viewport, or
    // without one, the list's top as tall as its window.
    QRect seen(0, 0, rowsView_->width(), window()->height());
    if (viewport && viewport->isAncestorOf(rowsView_))
        seen = QRect(rowsView_->mapFrom(viewport, QPoint(0, 0)), viewport->size());
    const qsizetype first = std::clamp<qsizetype>(seen.top() / step - spareRows, 0, order.size());
    const qsizetype last = std::clamp<qsizetype>(seen.bottom() / step + 1 + spareRows, first, order.size());
    return {first, last};
}

void SettingsRowList::placeRows(bool refreshKept)
{
    if (!makeRow)
        return;
    const auto [first, last] = reach();
    QSet<QString> inReach;
    inReach.reserve(last - first);
    for (qsizetype i = first; i < last; ++i)
        inReach.insert(order.at(i));

    // A row out of reach goes, unless it holds the keyboard focus and its
    // key is still listed; so does a row whose key left.
    QWidget* focused = QApplication::focusWidget();
    QList<std::pair<qsizetype, QWidget*>> placed;
    for (const QString& key : made.keys()) {
        if (inReach.contains(key))
            continue;
        QWidget* row = made.value(key);
        const qsizetype index = focused && row->isAncestorOf(focused) ? order.indexOf(key) : -1;
        if (index < 0) {
            dropRow(key);
            continue;
        }
        if (refreshKept)
            refreshRow(row, index);
        placed.append({index, row});
    }
    for (qsizetype i = first; i < last; ++i) {
        QWidget* row = made.value(order.at(i));
        if (!row) {
            row = makeRow(i);
            row->setParent(rowsView_);
            made.insert(order.at(i), row);
        } else if (refreshKept) {
            refreshRow(row, i);
        }
        placed.append({i, row});
    }
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    QList<QWidget*> nowInOrder;
    nowInOrder.reserve(placed.size());
    for (const auto& entry : placed)
        nowInOrder << entry.second;
    if (nowInOrder != orderedRows_) {
        orderedRows_ = nowInOrder;
        // Rows came, went or changed places: readers ask for them again.
        RowListAnnouncer(rowsView_).reordered();
    }

    // Tab goes from row to row in list order.
    QWidget* previous = nullptr;
    for (const auto& [index, row] : placed) {
        row->setGeometry(rowRect(index));
        row->show();
        for (QWidget* child : row->findChildren<QWidget*>()) {
            if (!(child->focusPolicy() & Qt::TabFocus))
                continue;
            if (previous)
                QWidget::setTabOrder(previous, child);
            previous = child;
        }
    }
}

void SettingsRowList::dropRow(const QString& key)
{
    // A row may be dropped from inside its own button's click.
    QWidget* gone = made.take(key);
    gone->hide();
    gone->deleteLater();
}

void SettingsRowList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    watchScrolling();
    placeRows();
}

void SettingsRowList::watchScrolling()
{
    if (viewport)
        return;
    for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(above)) {
            viewport = area->viewport();
            connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeRows(); });
            viewport->installEventFilter(this);
            return;
        }
    }
}

bool SettingsRowList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport && event->type() == QEvent::Resize)
        placeRows();
    return QWidget::eventFilter(watched, event);
}
