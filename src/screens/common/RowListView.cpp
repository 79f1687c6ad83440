#include "screens/common/RowListView.h"

#include "design/DeliberateKeys.h"

#include "screens/common/RowDelegate.h"
#include "screens/common/RowListAccessible.h"
#include "screens/common/RowRoles.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

bool isActivationKey(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier
           && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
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

RowListView::RowListView(QWidget* parent) : QAbstractItemView(parent)
{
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
}

RowListView::~RowListView() = default;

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

QRect RowListView::rowRect(int row) const
{
    if (row < 0 || row + 1 >= int(tops.size()))
        return {};
    return QRect(0, tops[size_t(row)], viewport()->width(), tops[size_t(row) + 1] - tops[size_t(row)]);
}

int RowListView::rowAt(int y) const
{
    if (tops.size() < 2 || y < 0 || y >= tops.back())
        return -1;
    const auto after = std::upper_bound(tops.begin(), tops.end(), y);
    return int(after - tops.begin()) - 1;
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
    const int height = tops.back() > 0 ? tops.back() - trim : 0;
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
    hovered = -1;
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
        const int row = rowAt(std::clamp(target, 0, tops.back() - 1));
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
    notifyRowsChanged();
}

void RowListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    if (hovered >= start)
        hovered = -1;
}

void RowListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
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
    const int before = tops.back();
    tops.assign(size_t(count) + 1, 0);
    if (count > 0) {
        auto* rowDelegate = qobject_cast<RowDelegate*>(itemDelegate());
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        for (int row = 0; row < count; ++row) {
            const QModelIndex index = model()->index(row, 0, rootIndex());
            const int height = rowDelegate ? rowDelegate->rowHeight(index) : itemDelegate()->sizeHint(option, index).height();
            tops[size_t(row) + 1] = tops[size_t(row)] + height;
        }
    }
    if (tops.back() != before)
        updateGeometry();
    viewport()->update();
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

void RowListView::paintEvent(QPaintEvent* event)
{
    if (!model())
        return;
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int first = std::max(rowAt(area.top()), 0);
    int last = rowAt(area.bottom());
    if (last < 0)
        last = int(tops.size()) - 2;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const bool keyboardFocus = hasFocus() && (window()->focusWidget() == this);
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        option.rect = rowRect(row);
        option.state = QStyle::State_Enabled;
        if (row == hovered)
            option.state |= QStyle::State_MouseOver;
        if (keyboardFocus && index == currentIndex())
            option.state |= QStyle::State_HasFocus;
        if (row == pressedRow)
            option.state |= QStyle::State_Sunken;
        if (row == int(tops.size()) - 2)
            option.viewItemPosition = QStyleOptionViewItem::End;
        else
            option.viewItemPosition = QStyleOptionViewItem::Middle;
        itemDelegate()->paint(&painter, option, index);
    }
}

void RowListView::resizeEvent(QResizeEvent* event)
{
    QAbstractItemView::resizeEvent(event);
    viewport()->update();
}

RowListView::Part RowListView::partAt(int row, const QPoint& point) const
{
    auto* rowDelegate = qobject_cast<RowDelegate*>(itemDelegate());
    if (!rowDelegate || !model())
        return Part::body;
    const QRect box = rowDelegate->checkboxRect(rowRect(row), model()->index(row, 0, rootIndex()));
    return box.isValid() && box.contains(point) ? Part::checkbox : Part::body;
}

void RowListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    const QPoint point = event->position().toPoint();
    pressedRow = rowAt(point.y());
    pressedPart = pressedRow >= 0 ? partAt(pressedRow, point) : Part::body;
    inDoubleClick = false;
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
    const int row = std::exchange(pressedRow, -1);
    viewport()->update(rowRect(row));
    if (std::exchange(inDoubleClick, false) || row < 0)
        return;
    const QPoint point = event->position().toPoint();
    if (rowAt(point.y()) == row && partAt(row, point) == pressedPart)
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
    if (row < 0)
        return;
    const Part part = partAt(row, point);
    const bool opens = part == Part::body
                       && model()->index(row, 0, rootIndex()).data(RowRoles::opensOnDoubleClick).toBool();
    if (!opens) {
        // Two clicks: the release to come is the second.
        pressedRow = row;
        pressedPart = part;
        return;
    }
    pressedRow = -1;
    inDoubleClick = true;
    // The first click of the pair already ran: undo it, then open.
    activate(row, part);
    emit rowOpened(row);
}

void RowListView::mouseMoveEvent(QMouseEvent* event)
{
    setHovered(rowAt(event->position().toPoint().y()));
    event->accept();
}

void RowListView::leaveEvent(QEvent* event)
{
    setHovered(-1);
    QAbstractItemView::leaveEvent(event);
}

bool RowListView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave)
        setHovered(-1);
    if (event->type() == QEvent::ToolTip || event->type() == QEvent::WhatsThis)
        return QAbstractItemView::viewportEvent(event);
    return QAbstractItemView::viewportEvent(event);
}

void RowListView::setHovered(int row)
{
    if (row == hovered)
        return;
    viewport()->update(rowRect(hovered));
    hovered = row;
    viewport()->update(rowRect(hovered));
}

bool RowListView::event(QEvent* event)
{
    // The focused list takes Space, Return and the menu keys before any screen
    // key does.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isActivationKey(key) || isMenuKey(key)) {
            event->accept();
            return true;
        }
    }
    return QAbstractItemView::event(event);
}

void RowListView::keyPressEvent(QKeyEvent* event)
{
    // Space, Return, Enter and the menu keys get here on deliberate presses
    // only (DeliberateKeys): a held key acts once.
    const QModelIndex current = currentIndex();
    if (isActivationKey(event)) {
        event->accept();
        if (!current.isValid())
            return;
        const bool checkbox = event->key() == Qt::Key_Space && current.data(Qt::CheckStateRole).isValid();
        activate(current.row(), checkbox ? Part::checkbox : Part::body);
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
