#include "screens/common/RowListView.h"

#include "design/DeliberateKeys.h"
#include "design/KVAnimation.h"
#include "design/KVMotion.h"

#include "screens/common/RowDelegate.h"
#include "screens/common/RowHoverMotion.h"
#include "screens/common/RowListAccessible.h"
#include "screens/common/RowRoles.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QTimer>

#include <algorithm>

namespace {

bool isToggleKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Space && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool isReturnKey(const QKeyEvent* event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
           && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool isMenuKey(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
           || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

// The scroll area the list stands in (the screen's column), or nullptr.
QScrollArea* enclosingScrollArea(const QWidget* widget)
{
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up))
            return area;
    return nullptr;
}

} // namespace

RowListView::RowListView(QWidget* parent)
    : QAbstractItemView(parent),
      rowHover(new RowHoverMotion(this)),
      boxHover(new RowHoverMotion(this)),
      pendingClickTimer(new QTimer(this))
{
    pendingClickTimer->setSingleShot(true);
    connect(pendingClickTimer, &QTimer::timeout, this, &RowListView::clickPendingRow);
    DeliberateKeys::install();
    RowListAccessible::install();
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setAutoScroll(false);
    setDragEnabled(false);
    // Reached with Tab; a click leaves the focus where it was, so Return after
    // a click still reaches the screen's default action.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // A highlight step repaints its row, or its checkbox, alone.
    connect(rowHover, &RowHoverMotion::stepped, this,
            [this](const QModelIndex& index) { viewport()->update(rowRect(index.row())); });
    connect(boxHover, &RowHoverMotion::stepped, this,
            [this](const QModelIndex& index) { viewport()->update(checkboxArea(index)); });
}

RowListView::~RowListView() = default;

RowListView::ExpansionMotion::ExpansionMotion(RowListView* view, int position) : list(view), wasExpanded(false)
{
    if (!list->model())
        return;
    row = QPersistentModelIndex(list->model()->index(position, 0, list->rootIndex()));
    wasExpanded = row.data(RowRoles::expanded).toBool();
    list->moving = KVMotion::animationsEnabled();
}

RowListView::ExpansionMotion::~ExpansionMotion()
{
    if (!list->moving)
        return;
    list->moving = false;
    if (row.isValid() && row.data(RowRoles::expanded).isValid()) {
        const bool expanded = row.data(RowRoles::expanded).toBool();
        if (expanded != wasExpanded)
            list->turn(row, expanded);
    }
}

int RowListView::hoveredRow() const
{
    const QModelIndex index = rowHover->hovered();
    return index.isValid() ? index.row() : -1;
}

double RowListView::rowHighlight(const QModelIndex& index) const
{
    return rowHover->amount(index);
}

double RowListView::checkboxHighlight(const QModelIndex& index) const
{
    return boxHover->amount(index);
}

bool RowListView::isCheckboxDown(const QModelIndex& index) const
{
    return pressedDown && index.isValid() && index.row() == pressedRow;
}

double RowListView::expansion(const QModelIndex& index) const
{
    for (const Turn& each : turns)
        if (each.row == index)
            return each.motion->value();
    return index.data(RowRoles::expanded).toBool() ? 1.0 : 0.0;
}

double RowListView::rowOpacity(int row) const
{
    for (const Reveal& reveal : reveals)
        if (reveal.first.isValid() && reveal.last.isValid() && row >= reveal.first.row() && row <= reveal.last.row())
            return std::clamp(reveal.motion->value(), 0.0, 1.0);
    return 1.0;
}

bool RowListView::isMoving() const
{
    return !reveals.empty() || !closings.empty() || !turns.empty();
}

void RowListView::setMenuBuilder(MenuBuilder builder)
{
    buildMenu = std::move(builder);
}

QMenu* RowListView::popUpMenu(const QModelIndex& row, const QPoint& globalPosition)
{
    if (!buildMenu || !row.isValid())
        return nullptr;
    if (menu)
        menu->close();
    // Owned by the window: a row removed under the open menu takes it neither
    // into deletion nor into a dangling callback (its actions hold values).
    auto* shown = new QMenu(window());
    shown->setAttribute(Qt::WA_DeleteOnClose);
    buildMenu(*shown, row);
    if (shown->actions().isEmpty()) {
        delete shown;
        return nullptr;
    }
    menu = shown;
    shown->popup(globalPosition);
    return shown;
}

int RowListView::rowCount() const
{
    return laidOutRows;
}

// Also the end of the rows for row == rowCount().
int RowListView::naturalTop(int row) const
{
    return uniform > 0 ? row * uniform : tops[size_t(row)];
}

int RowListView::naturalHeight(int row) const
{
    return uniform > 0 ? uniform : tops[size_t(row) + 1] - tops[size_t(row)];
}

int RowListView::rowTop(int row) const
{
    return movingTops.empty() ? naturalTop(row) : movingTops[size_t(row)];
}

int RowListView::shownHeight(int row) const
{
    if (movingTops.empty())
        return naturalHeight(row);
    // A row growing in shows the part of it above the edge; the rows after a
    // gap start below it.
    return std::min(naturalHeight(row), movingTops[size_t(row) + 1] - movingTops[size_t(row)]);
}

int RowListView::totalHeight() const
{
    return rowTop(rowCount());
}

QRect RowListView::rowRect(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return QRect(0, rowTop(row), viewport()->width(), shownHeight(row));
}

int RowListView::rowFrom(int y) const
{
    const int count = rowCount();
    if (count == 0)
        return 0;
    if (movingTops.empty() && uniform > 0)
        return std::clamp(y / uniform, 0, count - 1);
    const std::vector<int>& shown = movingTops.empty() ? tops : movingTops;
    const auto after = std::upper_bound(shown.begin(), shown.begin() + count, y);
    return std::max(int(after - shown.begin()) - 1, 0);
}

int RowListView::rowAt(int y) const
{
    if (y < 0 || y >= totalHeight())
        return -1;
    const int row = rowFrom(y);
    return y < rowTop(row) + shownHeight(row) ? row : -1;
}

void RowListView::activate(int row, Part part)
{
    if (model() && row >= 0 && row < model()->rowCount(rootIndex()))
        emit rowActivated(row, part);
}

QSize RowListView::sizeHint() const
{
    // The divider that closes each row is not drawn after the last one.
    const auto* rowDelegate = qobject_cast<const RowDelegate*>(itemDelegate());
    const int trim = rowDelegate ? rowDelegate->lastRowTrim() : 0;
    const int total = totalHeight();
    const int height = total > 0 ? std::max(total - trim, 0) : 0;
    return QSize(QAbstractItemView::sizeHint().width(), height);
}

QSize RowListView::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

QRect RowListView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.parent() != rootIndex())
        return {};
    return rowRect(index.row());
}

void RowListView::scrollTo(const QModelIndex& index, ScrollHint)
{
    // The list is as tall as its rows: the screen's column scrolls.
    const QRect rect = visualRect(index);
    if (rect.isEmpty())
        return;
    if (QScrollArea* area = enclosingScrollArea(this)) {
        if (!area->widget() || !area->widget()->isAncestorOf(this))
            return;
        const QPoint centre = viewport()->mapTo(area->widget(), rect.center());
        area->ensureVisible(centre.x(), centre.y(), 0, rect.height() / 2 + 8);
    }
}

QModelIndex RowListView::indexAt(const QPoint& point) const
{
    const int row = rowAt(point.y());
    return row < 0 || !model() ? QModelIndex() : model()->index(row, 0, rootIndex());
}

void RowListView::setModel(QAbstractItemModel* newModel)
{
    if (model())
        disconnect(model(), nullptr, this, nullptr);
    QAbstractItemView::setModel(newModel);
    if (newModel) {
        connect(newModel, &QAbstractItemModel::layoutChanged, this, [this] {
            relayout();
            notifyRowsChanged();
        });
        connect(newModel, &QAbstractItemModel::rowsRemoved, this, [this] {
            relayout();
            notifyRowsChanged();
        });
    }
    relayout();
}

void RowListView::reset()
{
    QAbstractItemView::reset();
    clearMotions();
    relayout();
    notifyRowsChanged();
}

QModelIndex RowListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    if (!model())
        return {};
    const int count = model()->rowCount(rootIndex());
    if (count == 0)
        return {};
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    int next = current < 0 ? 0 : current;
    auto page = [&](int direction) {
        if (current < 0)
            return 0;
        QScrollArea* area = enclosingScrollArea(this);
        const int step = area ? area->viewport()->height() : height();
        const QRect rect = rowRect(current);
        const int target = rect.center().y() + direction * std::max(step - rect.height(), rect.height());
        const int row = rowAt(std::clamp(target, 0, totalHeight() - 1));
        return row < 0 ? (direction > 0 ? count - 1 : 0) : row;
    };
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        next = current < 0 ? 0 : std::max(current - 1, 0);
        break;
    case MoveDown:
    case MoveNext:
        next = current < 0 ? 0 : std::min(current + 1, count - 1);
        break;
    case MoveHome:
        next = 0;
        break;
    case MoveEnd:
        next = count - 1;
        break;
    case MovePageUp:
        next = page(-1);
        break;
    case MovePageDown:
        next = page(1);
        break;
    case MoveLeft:
    case MoveRight:
        break;
    }
    return model()->index(next, 0, rootIndex());
}

void RowListView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    relayout();
    if (moving && parent == rootIndex())
        revealInserted(start, end);
    notifyRowsChanged();
}

void RowListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    if (moving && parent == rootIndex())
        closeRemoved(start, end);
}

void RowListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    // A row whose value changed may have changed its height.
    if (auto* rowDelegate = qobject_cast<RowDelegate*>(itemDelegate()); rowDelegate && uniform == 0) {
        for (int row = topLeft.row(); row <= bottomRight.row() && row < rowCount(); ++row)
            if (rowDelegate->rowHeight(model()->index(row, 0, rootIndex())) != naturalHeight(row)) {
                relayout();
                break;
            }
    }
    // Only the rows in sight are painted again.
    const QRect changed = rowRect(topLeft.row()).united(rowRect(bottomRight.row()));
    viewport()->update(changed.intersected(viewport()->rect()));
    if (QAccessible::isActive() && bottomRight.row() - topLeft.row() < 64)
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
            announce(QAccessible::NameChanged, row);
            QAccessible::State states;
            states.checked = true;
            states.selected = true;
            states.expanded = true;
            states.collapsed = true;
            QAccessibleStateChangeEvent event(this, states);
            event.setChild(row);
            QAccessible::updateAccessibility(&event);
        }
}

void RowListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    viewport()->update(rowRect(previous.row()));
    viewport()->update(rowRect(current.row()));
    if (current.isValid() && isVisible())
        scrollTo(current);
    if (current.isValid() && hasFocus())
        announce(QAccessible::Focus, current.row());
}

void RowListView::updateGeometries()
{
    QAbstractItemView::updateGeometries();
    verticalScrollBar()->setRange(0, 0);
    horizontalScrollBar()->setRange(0, 0);
}

void RowListView::relayout()
{
    const int count = model() ? model()->rowCount(rootIndex()) : 0;
    auto* rowDelegate = qobject_cast<RowDelegate*>(itemDelegate());
    uniform = rowDelegate && model() ? rowDelegate->uniformRowHeight(model()) : 0;
    if (uniform > 0) {
        // Every row alike: any row is placed without measuring the others.
        tops.assign(1, 0);
    } else {
        tops.assign(size_t(count) + 1, 0);
        QStyleOptionViewItem option;
        if (!rowDelegate && count > 0)
            initViewItemOption(&option);
        for (int row = 0; row < count; ++row) {
            const QModelIndex index = model()->index(row, 0, rootIndex());
            const int height = rowDelegate ? rowDelegate->rowHeight(index) : itemDelegate()->sizeHint(option, index).height();
            tops[size_t(row) + 1] = tops[size_t(row)] + height;
        }
    }
    laidOutRows = count;
    placeMovingRows();
    tellLayout();
    viewport()->update();
    // Rows moved under a pointer that stayed.
    if (pointer)
        pointerAt(*pointer);
}

void RowListView::placeMovingRows()
{
    // Motions whose rows went are over.
    std::erase_if(reveals, [](const Reveal& reveal) {
        const bool gone = !reveal.first.isValid() || !reveal.last.isValid() || reveal.last.row() < reveal.first.row();
        if (gone)
            reveal.motion->deleteLater();
        return gone;
    });
    std::erase_if(closings, [](const Closing& closing) {
        const bool gone = !closing.atTop && !closing.before.isValid();
        if (gone)
            closing.motion->deleteLater();
        return gone;
    });
    if (reveals.empty() && closings.empty()) {
        movingTops.clear();
        return;
    }
    const int count = rowCount();
    movingTops.assign(size_t(count) + 1, 0);
    for (int row = 0; row <= count; ++row) {
        const int natural = naturalTop(row);
        int shown = natural;
        for (const Reveal& reveal : reveals) {
            // Rows of the block below the growing edge are hidden at the
            // edge; the rows after it follow the edge.
            const int first = reveal.first.row();
            const int end = reveal.last.row() + 1;
            const int blockTop = naturalTop(first);
            const int full = naturalTop(end) - blockTop;
            const int grown = int(std::lround(full * std::clamp(reveal.motion->value(), 0.0, 1.0)));
            const int depth = std::max(natural - blockTop, 0);
            shown += std::min(depth, grown) - std::min(depth, full);
        }
        for (const Closing& closing : closings) {
            const int at = closing.before.isValid() ? closing.before.row() + 1 : 0;
            if (row >= at)
                shown += int(std::lround(closing.height * std::clamp(closing.motion->value(), 0.0, 1.0)));
        }
        movingTops[size_t(row)] = shown;
    }
}

KVAnimation* RowListView::newMotion(double from)
{
    auto* motion = new KVAnimation(KVMotion::state, from, this);
    connect(motion, &KVAnimation::valueChanged, this, &RowListView::motionStepped);
    connect(motion, &KVAnimation::finished, this, [this, motion] { motionFinished(motion); });
    return motion;
}

void RowListView::revealInserted(int start, int end)
{
    // Rows that come back where rows were still going take up the motion
    // where it is.
    double from = 0.0;
    const auto reopened = std::find_if(closings.begin(), closings.end(), [&](const Closing& closing) {
        return (closing.before.isValid() ? closing.before.row() + 1 : 0) == start;
    });
    if (reopened != closings.end()) {
        from = std::clamp(reopened->motion->value(), 0.0, 1.0);
        reopened->motion->deleteLater();
        closings.erase(reopened);
    }
    KVAnimation* motion = newMotion(from);
    reveals.push_back(Reveal{QPersistentModelIndex(model()->index(start, 0, rootIndex())),
                             QPersistentModelIndex(model()->index(end, 0, rootIndex())), motion});
    placeMovingRows();
    motion->setTarget(1.0);
}

void RowListView::closeRemoved(int start, int end)
{
    // Rows still growing in go from where they had come.
    double from = 1.0;
    const auto growing = std::find_if(reveals.begin(), reveals.end(), [&](const Reveal& reveal) {
        return reveal.first.row() == start && reveal.last.row() == end;
    });
    if (growing != reveals.end())
        from = std::clamp(growing->motion->value(), 0.0, 1.0);
    const int top = naturalTop(start);
    const int bottom = naturalTop(end + 1);
    Closing closing{start > 0 ? QPersistentModelIndex(model()->index(start - 1, 0, rootIndex())) : QPersistentModelIndex(),
                    start == 0, bottom - top, QPixmap(), 0, nullptr};
    // A picture of the part of the rows on screen (the list may be many
    // screens tall), as they are drawn at rest.
    const QRect block(0, rowTop(start), viewport()->width(), closing.height);
    const QRect seen = viewport()->visibleRegion().boundingRect().intersected(block);
    if (!seen.isEmpty()) {
        const qreal ratio = devicePixelRatioF();
        QPixmap picture(seen.size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.translate(0, block.top() - seen.top());
        for (int row = start; row <= end; ++row) {
            QStyleOptionViewItem option = rowOption(row, true);
            option.rect = QRect(0, naturalTop(row) - top, viewport()->width(), naturalHeight(row));
            if (option.rect.translated(0, block.top()).intersects(seen))
                itemDelegate()->paint(&painter, option, model()->index(row, 0, rootIndex()));
        }
        painter.end();
        closing.picture = std::move(picture);
        closing.pictureTop = seen.top() - block.top();
    }
    if (growing != reveals.end()) {
        growing->motion->deleteLater();
        reveals.erase(growing);
    }
    closing.motion = newMotion(from);
    closings.push_back(std::move(closing));
    closings.back().motion->setTarget(0.0);
}

void RowListView::turn(const QPersistentModelIndex& row, bool expanded)
{
    for (Turn& each : turns)
        if (each.row == row) {
            each.motion->setTarget(expanded ? 1.0 : 0.0);
            return;
        }
    KVAnimation* motion = newMotion(expanded ? 0.0 : 1.0);
    turns.push_back(Turn{row, motion});
    motion->setTarget(expanded ? 1.0 : 0.0);
}

void RowListView::motionStepped()
{
    if (reveals.empty() && closings.empty()) {
        // Only a turn: its row alone.
        for (const Turn& each : turns)
            if (each.row.isValid())
                viewport()->update(rowRect(each.row.row()));
        return;
    }
    placeMovingRows();
    tellLayout();
    viewport()->update();
}

void RowListView::motionFinished(KVAnimation* motion)
{
    const auto ends = [motion](const auto& each) { return each.motion == motion; };
    const bool moved = std::erase_if(reveals, ends) + std::erase_if(closings, ends) > 0;
    std::erase_if(turns, ends);
    motion->deleteLater();
    if (moved) {
        placeMovingRows();
        tellLayout();
        viewport()->update();
    }
}

void RowListView::tellLayout()
{
    // The layout gives the list its size hint: told whenever that changes.
    const int height = sizeHint().height();
    if (height == toldHeight)
        return;
    toldHeight = height;
    updateGeometry();
}

void RowListView::clearMotions()
{
    for (const Reveal& reveal : reveals)
        reveal.motion->deleteLater();
    for (const Closing& closing : closings)
        closing.motion->deleteLater();
    for (const Turn& each : turns)
        each.motion->deleteLater();
    reveals.clear();
    closings.clear();
    turns.clear();
    movingTops.clear();
}

void RowListView::notifyRowsChanged()
{
    if (!QAccessible::isActive())
        return;
    // Rows came, went or moved: readers ask for the children again.
    QAccessibleEvent event(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

void RowListView::announce(QAccessible::Event kind, int row)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(this, kind);
    event.setChild(row);
    QAccessible::updateAccessibility(&event);
}

QStyleOptionViewItem RowListView::rowOption(int row, bool plain) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.widget = this;
    const QModelIndex index = model()->index(row, 0, rootIndex());
    option.rect = QRect(0, rowTop(row), viewport()->width(), naturalHeight(row));
    option.state = QStyle::State_Enabled;
    if (!plain) {
        if (row == hoveredRow())
            option.state |= QStyle::State_MouseOver;
        if (hasFocus() && window()->focusWidget() == this && index == currentIndex())
            option.state |= QStyle::State_HasFocus;
        if (row == pressedRow)
            option.state |= QStyle::State_Sunken;
    }
    option.viewItemPosition =
        row == rowCount() - 1 ? QStyleOptionViewItem::End : QStyleOptionViewItem::Middle;
    return option;
}

void RowListView::paintEvent(QPaintEvent* event)
{
    if (!model())
        return;
    const int count = rowCount();
    QPainter painter(viewport());
    const QRect area = event->rect();
    if (count > 0) {
        const int first = rowFrom(area.top());
        const int last = rowFrom(area.bottom());
        for (int row = first; row <= last; ++row) {
            const int shown = shownHeight(row);
            if (shown <= 0)
                continue;
            const QStyleOptionViewItem option = rowOption(row, false);
            const bool partial = shown < option.rect.height();
            const double opacity = rowOpacity(row);
            if (partial || opacity < 1.0) {
                painter.save();
                if (partial)
                    painter.setClipRect(rowRect(row), Qt::IntersectClip);
                painter.setOpacity(opacity);
            }
            itemDelegate()->paint(&painter, option, model()->index(row, 0, rootIndex()));
            if (partial || opacity < 1.0)
                painter.restore();
        }
    }
    // The pictures of rows going, fading over their closing gaps.
    for (const Closing& closing : closings) {
        const int gap = int(std::lround(closing.height * std::clamp(closing.motion->value(), 0.0, 1.0)));
        if (gap <= 0 || closing.picture.isNull())
            continue;
        const int at = closing.before.isValid() ? closing.before.row() + 1 : 0;
        const QRect shown(0, rowTop(at) - gap, viewport()->width(), gap);
        if (!shown.intersects(area))
            continue;
        painter.save();
        painter.setClipRect(shown, Qt::IntersectClip);
        painter.setOpacity(std::clamp(closing.motion->value(), 0.0, 1.0));
        painter.drawPixmap(QPoint(0, shown.top() + closing.pictureTop), closing.picture);
        painter.restore();
    }
}

void RowListView::resizeEvent(QResizeEvent* event)
{
    QAbstractItemView::resizeEvent(event);
    viewport()->update();
}

QRect RowListView::checkboxArea(const QModelIndex& index) const
{
    auto* rowDelegate = qobject_cast<RowDelegate*>(itemDelegate());
    if (!rowDelegate || !index.isValid())
        return {};
    const int row = index.row();
    return rowDelegate->checkboxRect(QRect(0, rowTop(row), viewport()->width(), naturalHeight(row)), index)
        .intersected(rowRect(row));
}

RowListView::Part RowListView::partAt(int row, const QPoint& point) const
{
    if (!model() || row < 0)
        return Part::body;
    const QRect box = checkboxArea(model()->index(row, 0, rootIndex()));
    return box.isValid() && box.contains(point) ? Part::checkbox : Part::body;
}

void RowListView::pointerAt(const QPoint& point)
{
    const int row = rowAt(point.y());
    const QModelIndex index = row < 0 || !model() ? QModelIndex() : model()->index(row, 0, rootIndex());
    rowHover->setHovered(index);
    boxHover->setHovered(index.isValid() && partAt(row, point) == Part::checkbox ? index : QModelIndex());
    // A checkbox held down shows pressed while the pointer stays on it.
    if (pressedRow >= 0 && pressedPart == Part::checkbox)
        setPressedDown(row == pressedRow && partAt(row, point) == Part::checkbox);
}

void RowListView::setPressedDown(bool down)
{
    if (down == pressedDown)
        return;
    pressedDown = down;
    if (model() && pressedRow >= 0)
        viewport()->update(checkboxArea(model()->index(pressedRow, 0, rootIndex())));
}

void RowListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // A new press, not the second of a double click: a click still waiting
    // for one was a single click.
    clickPendingRow();
    const QPoint point = event->position().toPoint();
    const int row = rowAt(point.y());
    startPress(row, row >= 0 ? partAt(row, point) : Part::body);
}

void RowListView::startPress(int row, Part part)
{
    pressedRow = row;
    pressedPart = part;
    inDoubleClick = false;
    setPressedDown(pressedRow >= 0 && pressedPart == Part::checkbox);
    if (pressedRow >= 0) {
        // The pressed row becomes the one the keys start from, without the focus.
        selectionModel()->setCurrentIndex(model()->index(pressedRow, 0, rootIndex()), QItemSelectionModel::NoUpdate);
        viewport()->update(rowRect(pressedRow));
    }
}

void RowListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    setPressedDown(false);
    const int row = std::exchange(pressedRow, -1);
    viewport()->update(rowRect(row));
    if (std::exchange(inDoubleClick, false) || row < 0)
        return;
    const QPoint point = event->position().toPoint();
    if (rowAt(point.y()) != row || partAt(row, point) != pressedPart)
        return;
    if (pressedPart == Part::body && opensOnDoubleClick(row)) {
        // Acts once it is clear that no second click follows.
        pendingClick = QPersistentModelIndex(model()->index(row, 0, rootIndex()));
        pendingClickTimer->start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        return;
    }
    activate(row, pressedPart);
}

void RowListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    const QPoint point = event->position().toPoint();
    const int row = rowAt(point.y());
    const Part part = row >= 0 ? partAt(row, point) : Part::body;
    const bool secondClick = hasPendingClick() && pendingClick.row() == row && part == Part::body;
    if (!secondClick) {
        // Not the second click on the body of a row that opens: the press of
        // one more click.
        clickPendingRow();
        startPress(row, part);
        return;
    }
    // The first click never acted: the row opens and its tick stays as it was.
    pendingClickTimer->stop();
    pendingClick = QPersistentModelIndex();
    setPressedDown(false);
    pressedRow = -1;
    inDoubleClick = true;
    emit rowOpened(row);
}

bool RowListView::opensOnDoubleClick(int row) const
{
    return model()->index(row, 0, rootIndex()).data(RowRoles::opensOnDoubleClick).toBool();
}

void RowListView::clickPendingRow()
{
    pendingClickTimer->stop();
    const QPersistentModelIndex row = std::exchange(pendingClick, QPersistentModelIndex());
    if (row.isValid())
        activate(row.row(), Part::body);
}

void RowListView::mouseMoveEvent(QMouseEvent* event)
{
    pointer = event->position().toPoint();
    pointerAt(*pointer);
    event->accept();
}

void RowListView::leaveEvent(QEvent* event)
{
    pointer.reset();
    pointerAt(QPoint(-1, -1));
    QAbstractItemView::leaveEvent(event);
}

bool RowListView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave) {
        pointer.reset();
        pointerAt(QPoint(-1, -1));
    }
    return QAbstractItemView::viewportEvent(event);
}

bool RowListView::event(QEvent* event)
{
    // The focused list takes Space and the menu keys before any screen key
    // does; Return stays the screen's.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isToggleKey(key) || isMenuKey(key)) {
            event->accept();
            return true;
        }
    }
    return QAbstractItemView::event(event);
}

void RowListView::keyPressEvent(QKeyEvent* event)
{
    // Space and the menu keys get here on deliberate presses only
    // (DeliberateKeys): a held key acts once.
    const QModelIndex current = currentIndex();
    if (isToggleKey(event)) {
        event->accept();
        clickPendingRow();
        if (!current.isValid())
            return;
        activate(current.row(), current.data(Qt::CheckStateRole).isValid() ? Part::checkbox : Part::body);
        return;
    }
    if (isReturnKey(event)) {
        // No screen key took it. A row that is pressed rather than ticked
        // (it has no checkbox) takes it as a click; a tick is Space's alone.
        if (current.isValid() && rowsPressable && !current.data(Qt::CheckStateRole).isValid()) {
            event->accept();
            activate(current.row(), Part::body);
            return;
        }
        event->ignore();
        return;
    }
    if (isMenuKey(event)) {
        event->accept();
        if (!current.isValid())
            return;
        const QRect rect = rowRect(current.row());
        popUpMenu(current, viewport()->mapToGlobal(QPoint(rect.left() + 16, rect.bottom())));
        return;
    }
    if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        const QVariant expanded = current.data(RowRoles::expanded);
        if (current.isValid() && expanded.isValid())
            emit expansionRequested(current.row(), event->key() == Qt::Key_Right);
        return;
    }
    if (!currentIndex().isValid() && model() && model()->rowCount(rootIndex()) > 0
        && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)) {
        event->accept();
        setCurrentIndex(model()->index(0, 0, rootIndex()));
        return;
    }
    QAbstractItemView::keyPressEvent(event);
}

void RowListView::contextMenuEvent(QContextMenuEvent* event)
{
    QModelIndex row;
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Mouse) {
        row = indexAt(viewport()->mapFromGlobal(event->globalPos()));
    } else {
        row = currentIndex();
        const QRect rect = rowRect(row.row());
        at = viewport()->mapToGlobal(QPoint(rect.left() + 16, rect.bottom()));
    }
    if (popUpMenu(row, at))
        event->accept();
    else
        event->ignore();
}

void RowListView::focusInEvent(QFocusEvent* event)
{
    QAbstractItemView::focusInEvent(event);
    if (!currentIndex().isValid() && model() && model()->rowCount(rootIndex()) > 0)
        selectionModel()->setCurrentIndex(model()->index(0, 0, rootIndex()), QItemSelectionModel::NoUpdate);
    else if (currentIndex().isValid()) {
        scrollTo(currentIndex());
        announce(QAccessible::Focus, currentIndex().row());
    }
    viewport()->update(rowRect(currentIndex().row()));
}

void RowListView::focusOutEvent(QFocusEvent* event)
{
    QAbstractItemView::focusOutEvent(event);
    viewport()->update(rowRect(currentIndex().row()));
}
