/*
 * Shows a model's rows in a list as tall as the rows themselves and leaves scrolling to the scroll
 * area around it. Changes of rows or heights lead to relayout(), which fills rowLayout, lets the
 * motion adjust it and tells the parent layout of a new height; painting, hit tests and paging all
 * read their positions from there. Mouse events go through the pointer object and return as
 * signals, while keys are judged by RowKeyAction; clicks and key presses on a row both end in
 * activate(). Inserted and removed rows are animated while changesMove is set, which an
 * ExpansionMotion does for its lifetime.
 */
#include "screens/common/RowListView.h"

#include "design/DeliberateKeys.h"
#include "design/KVMotion.h"

#include "screens/common/RowDelegate.h"
#include "screens/common/RowHoverMotion.h"
#include "screens/common/RowKeyAction.h"
#include "screens/common/RowListAccessible.h"
#include "screens/common/RowListMotion.h"
#include "screens/common/RowListPointer.h"
#include "screens/common/RowRoles.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

// The scroll area the list stands in (the screen's column), or nullptr.
QScrollArea* enclosingScrollArea(const QWidget* widget)
{
    // Starts at the parent and goes outwards, so the nearest area wins when several are nested.
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up))
            return area;
    return nullptr;
}

} // namespace

// The pointer's hit test uses this list's own indexAt() and partAt(), so clicks are judged by the
// same rowLayout that paints the rows, including rows that are part way through a motion.
RowListView::RowListView(QWidget* parent)
    : QAbstractItemView(parent), motion(new RowListMotion(this)),
      pointer(
          new RowListPointer({[this](const QPoint& point) { return indexAt(point); },
                              [this](const QModelIndex& row, const QPoint& point) { return partAt(row, point); },
                              [](const QModelIndex& row) { return row.data(RowRoles::opensOnDoubleClick).toBool(); }},
                             this)),
      rowHover(new RowHoverMotion(this)), boxHover(new RowHoverMotion(this)), announcer(this)
{
    // Steps repaint as little as they can; once rows settle, they are all placed again so that the
    // layout ends on their heights at rest.
    connect(motion, &RowListMotion::stepped, this, &RowListView::motionStepped);
    connect(motion, &RowListMotion::rowsSettled, this, &RowListView::showMovingRows);
    DeliberateKeys::install();
    RowListAccessible::install();
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Nothing is ever selected: the current index alone marks the row the keys act on, which is
    // why it is set with NoUpdate below.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setAutoScroll(false);
    setDragEnabled(false);
    // Reached with Tab; a click leaves the focus where it was, so Return after
    // a click still reaches the screen's default action.
    setFocusPolicy(Qt::TabFocus);
    // Without tracking, Qt sends moves only while a button is held, and rows would not highlight
    // under a free pointer.
    setMouseTracking(true);
    // The height is fixed to sizeHint(), so the list follows its rows through tellLayout().
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // A highlight step repaints its row, or its checkbox, alone.
    connect(rowHover, &RowHoverMotion::stepped, this,
            [this](const QModelIndex& index) { viewport()->update(rowRect(index.row())); });
    connect(boxHover, &RowHoverMotion::stepped, this,
            [this](const QModelIndex& index) { viewport()->update(checkboxArea(index)); });
    connect(pointer, &RowListPointer::activated, this, &RowListView::activate);
    connect(pointer, &RowListPointer::opened, this, &RowListView::rowOpened);
    // On a row's body the checkbox index is invalid, so the row is hovered while no box is.
    connect(pointer, &RowListPointer::pointed, this, [this](const QModelIndex& row, const QModelIndex& checkbox) {
        rowHover->setHovered(row);
        boxHover->setHovered(checkbox);
    });
    connect(pointer, &RowListPointer::pressStarted, this, &RowListView::startPress);
    connect(pointer, &RowListPointer::pressEnded, this, [this](int row) { viewport()->update(rowRect(row)); });
    connect(pointer, &RowListPointer::checkboxDownChanged, this, [this](int row) {
        if (model())
            viewport()->update(checkboxArea(model()->index(row, 0, rootIndex())));
    });
}

RowListView::~RowListView() = default;

// Put around a change of the model that expands or collapses the row at `position`: it notes the
// row's state beforehand, and rows inserted or removed until it is destroyed move instead of
// jumping. The persistent index keeps hold of the row while others come and go around it.
RowListView::ExpansionMotion::ExpansionMotion(RowListView* view, int position) : list(view), wasExpanded(false)
{
    if (!list->model())
        return;
    row = QPersistentModelIndex(list->model()->index(position, 0, list->rootIndex()));
    wasExpanded = row.data(RowRoles::expanded).toBool();
    // With animations off this stays false, so rows jump to their places and the destructor turns
    // nothing.
    list->changesMove = KVMotion::animationsEnabled();
}

RowListView::ExpansionMotion::~ExpansionMotion()
{
    if (!list->changesMove)
        return;
    list->changesMove = false;
    // The change may have removed the row or left it with no expansion at all; there is nothing to
    // turn then.
    if (row.isValid() && row.data(RowRoles::expanded).isValid()) {
        const bool expanded = row.data(RowRoles::expanded).toBool();
        // Compared with the state noted at the start, so a change that left the row as it was
        // causes no turn.
        if (expanded != wasExpanded)
            list->motion->turn(row, expanded);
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
    return index.isValid() && pointer->isCheckboxDown(index.row());
}

double RowListView::expansion(const QModelIndex& index) const
{
    return motion->expansion(index);
}

double RowListView::rowOpacity(int row) const
{
    return motion->opacity(row);
}

bool RowListView::isMoving() const
{
    return motion->isMoving();
}

void RowListView::setMenuBuilder(MenuBuilder builder)
{
    buildMenu = std::move(builder);
}

QMenu* RowListView::popUpMenu(const QModelIndex& row, const QPoint& globalPosition)
{
    // A null result tells contextMenuEvent() that no menu came up, so it passes the event on.
    if (!buildMenu || !row.isValid())
        return nullptr;
    return rowMenu.popUp(
        this, [&](QMenu& shown) { buildMenu(shown, row); }, globalPosition);
}

int RowListView::rowCount() const
{
    return rowLayout.rowCount();
}

QRect RowListView::rowRect(int row) const
{
    // Callers pass -1 for "no row" freely: the empty rectangle makes their update() do nothing.
    if (row < 0 || row >= rowCount())
        return {};
    // Uses the height shown now, not the one at rest: a 40-pixel row that is half grown in gives a
    // rectangle 20 tall.
    return QRect(0, rowLayout.top(row), viewport()->width(), rowLayout.shownHeight(row));
}

int RowListView::rowAt(int y) const
{
    return rowLayout.rowAt(y);
}

void RowListView::activate(int row, Part part)
{
    // Checked against the model rather than rowLayout, since the row number comes from a signal or
    // a key and may be -1 or past the end.
    if (model() && row >= 0 && row < model()->rowCount(rootIndex()))
        emit rowActivated(row, part);
}

QSize RowListView::sizeHint() const
{
    // The divider that closes each row is not drawn after the last one.
    const auto* rowDelegate = qobject_cast<const RowDelegate*>(itemDelegate());
    const int trim = rowDelegate ? rowDelegate->lastRowTrim() : 0;
    const int total = rowLayout.totalHeight();
    // Three rows of 40 with a trim of 1 make 119; an empty list has no divider to trim and stays
    // at 0.
    const int height = total > 0 ? std::max(total - trim, 0) : 0;
    return QSize(QAbstractItemView::sizeHint().width(), height);
}

QSize RowListView::minimumSizeHint() const
{
    // The minimum height equals the hint, so a layout cannot squeeze rows out of the list, while
    // the width may shrink freely.
    return QSize(0, sizeHint().height());
}

QRect RowListView::visualRect(const QModelIndex& index) const
{
    // Only direct children of the root index are rows here; anything deeper has no place in the
    // list.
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
        // mapTo() needs the area's widget to be an ancestor of the viewport.
        if (!area->widget() || !area->widget()->isAncestorOf(this))
            return;
        const QPoint centre = viewport()->mapTo(area->widget(), rect.center());
        // The margin counts from the row's centre: for a row 40 tall it is 28, which brings the
        // whole row into sight with 8 pixels to spare above and below.
        area->ensureVisible(centre.x(), centre.y(), 0, rect.height() / 2 + 8);
    }
}

QModelIndex RowListView::indexAt(const QPoint& point) const
{
    // Only the height of the point counts, so anywhere across the width hits the row.
    const int row = rowAt(point.y());
    return row < 0 || !model() ? QModelIndex() : model()->index(row, 0, rootIndex());
}

void RowListView::setModel(QAbstractItemModel* newModel)
{
    // Drops the connections made below as well; without this a replaced model would go on
    // triggering relayouts of a list that no longer shows it.
    if (model())
        disconnect(model(), nullptr, this, nullptr);
    QAbstractItemView::setModel(newModel);
    if (newModel) {
        connect(newModel, &QAbstractItemModel::layoutChanged, this, [this] {
            relayout();
            announcer.reordered();
        });
        // Measuring waits for rowsRemoved, as the rows still count in the model during
        // rowsAboutToBeRemoved(), where their closing motion is prepared.
        connect(newModel, &QAbstractItemModel::rowsRemoved, this, [this] {
            relayout();
            announcer.reordered();
        });
    }
    relayout();
}

void RowListView::reset()
{
    QAbstractItemView::reset();
    // relayout() then places the rows at rest.
    motion->clear();
    relayout();
    announcer.reordered();
}

// With no current row, the up, down and page keys all land on the first row. Left and right leave
// the cursor in place, as keyPressEvent() may use such keys for expanding and collapsing.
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
        // The list is as tall as all its rows, so a page is the height of the scroll area's
        // viewport, and of the list itself only when there is no such area.
        const int step = area ? area->viewport()->height() : height();
        const QRect rect = rowRect(current);
        // A page is one row short of the view, so the old row stays in sight: with a view of 400
        // and rows of 40, the target lies 360 away. A row taller than half the view still moves by
        // at least its own height.
        const int target = rect.center().y() + direction * std::max(step - rect.height(), rect.height());
        // Clamped to the rows' extent, so a page past either end lands on the first or last row
        // instead of on none.
        const int row = rowAt(std::clamp(target, 0, rowLayout.totalHeight() - 1));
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
    // The new rows must be in rowLayout before a motion can shrink them to their starting height.
    relayout();
    if (changesMove && parent == rootIndex())
        revealInserted(start, end);
    announcer.reordered();
}

void RowListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    // Done while the rows are still in the model, because their picture is painted from its data.
    if (changesMove && parent == rootIndex())
        closeRemoved(start, end);
}

void RowListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    // The item view measures every row of a range to find what to paint
    // again (100,000 rows for a tick of all): the list paints the rows in
    // sight below, and tells assistive technology itself (the announcer).
    if (topLeft == bottomRight)
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    // A row whose value changed may have changed its height, unless the
    // change names what changed and its size is not among it.
    const bool heightsKept = !roles.isEmpty() && !roles.contains(Qt::SizeHintRole);
    if (auto* rowDelegate = qobject_cast<RowDelegate*>(itemDelegate());
        rowDelegate && !rowLayout.hasUniformRows() && !heightsKept) {
        // One changed height is enough, since relayout() takes in all rows again. The bound on
        // rowCount() keeps the search to rows the layout knows.
        for (int row = topLeft.row(); row <= bottomRight.row() && row < rowCount(); ++row)
            if (rowDelegate->rowHeight(model()->index(row, 0, rootIndex())) != rowLayout.naturalHeight(row)) {
                relayout();
                break;
            }
    }
    // Only the rows in sight are painted again.
    const QRect changed = rowRect(topLeft.row()).united(rowRect(bottomRight.row()));
    viewport()->update(changed.intersected(viewport()->rect()));
    announcer.changed(topLeft.row(), bottomRight.row());
}

void RowListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Either index may be invalid; its row is then -1 and nothing is repainted.
    viewport()->update(rowRect(previous.row()));
    viewport()->update(rowRect(current.row()));
    // A hidden list does not scroll the column to its row.
    if (current.isValid() && isVisible())
        scrollTo(current);
    // Without the focus a new current row is not announced; focusInEvent() makes up for it when
    // the focus arrives.
    if (current.isValid() && hasFocus())
        announcer.focused(current.row());
}

void RowListView::updateGeometries()
{
    QAbstractItemView::updateGeometries();
    // Row positions serve directly as viewport coordinates in painting and hit tests, with no
    // scroll offset added, so the list's own bars must stay at 0.
    verticalScrollBar()->setRange(0, 0);
    horizontalScrollBar()->setRange(0, 0);
}

void RowListView::relayout()
{
    const int count = model() ? model()->rowCount(rootIndex()) : 0;
    auto* rowDelegate = qobject_cast<RowDelegate*>(itemDelegate());
    // 0 or less means that the rows differ in height, or that the delegate is no RowDelegate and
    // cannot say.
    const int uniform = rowDelegate && model() ? rowDelegate->uniformRowHeight(model()) : 0;
    const std::vector<int> heights =
        rowDelegate && model() && uniform <= 0 ? rowDelegate->rowHeights(model()) : std::vector<int>();
    // The layout is filled in one of three ways, tried in this order: one height for all rows,
    // heights read in bulk, or each row measured by itself. Bulk heights count only when there is
    // one for each row; 5 heights for 6 rows would shift the rest, so those rows are measured
    // singly.
    if (uniform > 0) {
        // Every row alike: any row is placed without measuring the others.
        rowLayout.setUniformRows(count, uniform);
    } else if (!heights.empty() && heights.size() == size_t(count)) {
        // The delegate read them off the model's rows.
        rowLayout.setRows(heights);
    } else {
        // Only a delegate that is no RowDelegate measures with a style option, so it is filled in
        // for that case alone.
        QStyleOptionViewItem option;
        if (!rowDelegate && count > 0)
            initViewItemOption(&option);
        rowLayout.setRows(count, [&](int row) {
            const QModelIndex index = model()->index(row, 0, rootIndex());
            return rowDelegate ? rowDelegate->rowHeight(index) : itemDelegate()->sizeHint(option, index).height();
        });
    }
    // Rows are placed before the pointer looks again, so that the highlight goes to the row that
    // has come to lie under it.
    showMovingRows();
    pointer->rowsMoved();
}

void RowListView::showMovingRows()
{
    // First, because tellLayout() reads the total height, which the motion changes.
    motion->place(rowLayout);
    tellLayout();
    viewport()->update();
}

void RowListView::revealInserted(int start, int end)
{
    motion->reveal(QPersistentModelIndex(model()->index(start, 0, rootIndex())),
                   QPersistentModelIndex(model()->index(end, 0, rootIndex())), start);
    // relayout() has asked for a repaint with the rows at full height; placing them again now
    // makes that paint show the start of their growth instead of a flash of the finished rows.
    motion->place(rowLayout);
}

void RowListView::closeRemoved(int start, int end)
{
    const auto paintRow = [this](QPainter& painter, int row, const QRect& place) {
        // Plain: a hover, focus or press mark would otherwise be frozen into the fading picture.
        QStyleOptionViewItem option = rowOption(row, true);
        // The row is painted into the picture, so its place there replaces its place in the list.
        option.rect = place;
        itemDelegate()->paint(&painter, option, model()->index(row, 0, rootIndex()));
    };
    RowListMotion::Snapshot going =
        RowListMotion::snapshot(rowLayout, start, end, viewport()->visibleRegion().boundingRect(), viewport()->width(),
                                devicePixelRatioF(), paintRow);
    // The gap hangs on the row above it, which stays in the model; an invalid index together with
    // start 0 puts the gap at the top.
    const QPersistentModelIndex before =
        start > 0 ? QPersistentModelIndex(model()->index(start - 1, 0, rootIndex())) : QPersistentModelIndex();
    // The height at rest, from the first row's top to the last one's bottom: rows 2 to 4 of 40
    // each give 120. Rows still growing in are allowed for by close().
    motion->close(start, end, before, rowLayout.naturalTop(end + 1) - rowLayout.naturalTop(start),
                  std::move(going.picture), going.top);
}

void RowListView::motionStepped()
{
    // A turn changes no heights, so neither the places of the rows nor the list's size need work.
    if (!motion->movesRows()) {
        // Only a turn: its row alone.
        for (const int row : motion->turningRows())
            viewport()->update(rowRect(row));
        return;
    }
    showMovingRows();
}

void RowListView::tellLayout()
{
    // The layout gives the list its size hint: told whenever that changes.
    const int height = sizeHint().height();
    // Motion steps and relayouts that keep the height do not make the parent layout run again.
    if (height == toldHeight)
        return;
    toldHeight = height;
    updateGeometry();
}

QStyleOptionViewItem RowListView::rowOption(int row, bool plain) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.widget = this;
    const QModelIndex index = model()->index(row, 0, rootIndex());
    // The full height at rest even while the row shows less, so its content is not squeezed;
    // paintEvent() clips what sticks out.
    option.rect = QRect(0, rowLayout.top(row), viewport()->width(), rowLayout.naturalHeight(row));
    // Replaces the state initViewItemOption() took from the whole widget, whose focus or hover
    // would otherwise mark every row.
    option.state = QStyle::State_Enabled;
    if (!plain) {
        if (row == hoveredRow())
            option.state |= QStyle::State_MouseOver;
        if (hasFocus() && window()->focusWidget() == this && index == currentIndex())
            option.state |= QStyle::State_HasFocus;
        if (row == pointer->pressedRow())
            option.state |= QStyle::State_Sunken;
    }
    // Marks the row whose divider sizeHint() leaves no room for. A single row counts as the last
    // one.
    option.viewItemPosition = row == rowCount() - 1 ? QStyleOptionViewItem::End : QStyleOptionViewItem::Middle;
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
        // Only rows touching the area to repaint are drawn, which keeps long lists quick.
        const int first = rowLayout.rowFrom(area.top());
        const int last = rowLayout.rowFrom(area.bottom());
        for (int row = first; row <= last; ++row) {
            const int shown = rowLayout.shownHeight(row);
            // A row that has only begun to grow in may have no height yet.
            if (shown <= 0)
                continue;
            const QStyleOptionViewItem option = rowOption(row, false);
            const bool partial = shown < option.rect.height();
            const double opacity = rowOpacity(row);
            // Rows at rest skip the saving and restoring of the painter. For the others it keeps
            // clip and opacity from leaking into the next row.
            if (partial || opacity < 1.0) {
                painter.save();
                // The delegate paints the row at full height; without the clip it would run over
                // the rows below.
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
    motion->paintGoing(painter, rowLayout, viewport()->width(), area);
}

void RowListView::resizeEvent(QResizeEvent* event)
{
    QAbstractItemView::resizeEvent(event);
    // Rows take their width from the viewport whenever it is asked for, so a repaint is enough and
    // no heights are measured again.
    viewport()->update();
}

QRect RowListView::checkboxArea(const QModelIndex& index) const
{
    auto* rowDelegate = qobject_cast<RowDelegate*>(itemDelegate());
    if (!rowDelegate || !index.isValid())
        return {};
    const int row = index.row();
    // The box is placed in the row at full height and then cut to the part shown, so a box still
    // hidden by a motion can be neither hit nor repainted over a neighbour.
    return rowDelegate
        ->checkboxRect(QRect(0, rowLayout.top(row), viewport()->width(), rowLayout.naturalHeight(row)), index)
        .intersected(rowRect(row));
}

RowPart RowListView::partAt(const QModelIndex& row, const QPoint& point) const
{
    const QRect box = checkboxArea(row);
    // A row without a checkbox area counts as body throughout.
    return box.isValid() && box.contains(point) ? RowPart::checkbox : RowPart::body;
}

void RowListView::startPress(int row)
{
    // The pressed row becomes the one the keys start from, without the focus.
    selectionModel()->setCurrentIndex(model()->index(row, 0, rootIndex()), QItemSelectionModel::NoUpdate);
    // Needed even when the row was current already: currentChanged() does not run then, and the
    // row must still be painted pressed.
    viewport()->update(rowRect(row));
}

bool RowListView::hasPendingClick() const
{
    return pointer->hasPendingClick();
}

void RowListView::mousePressEvent(QMouseEvent* event)
{
    // The item view's own mouse handlers are not called for any button event, so its selecting,
    // editing and clicked signals stay out of the way of the pointer's rules.
    pointer->press(event);
}

void RowListView::mouseReleaseEvent(QMouseEvent* event)
{
    pointer->release(event);
}

void RowListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    pointer->doubleClick(event);
}

void RowListView::mouseMoveEvent(QMouseEvent* event)
{
    pointer->move(event);
}

void RowListView::leaveEvent(QEvent* event)
{
    pointer->leave();
    QAbstractItemView::leaveEvent(event);
}

bool RowListView::viewportEvent(QEvent* event)
{
    // The viewport covers the list and gets the mouse events, so its leave event arrives here.
    if (event->type() == QEvent::Leave)
        pointer->leave();
    return QAbstractItemView::viewportEvent(event);
}

bool RowListView::event(QEvent* event)
{
    // The focused list takes Space and the menu keys before any screen key
    // does; Return stays the screen's.
    if (event->type() == QEvent::ShortcutOverride
        && RowKeyAction::takesBeforeShortcuts(*static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver the key as an ordinary key press to this list
        // instead of triggering a shortcut.
        event->accept();
        return true;
    }
    return QAbstractItemView::event(event);
}

void RowListView::keyPressEvent(QKeyEvent* event)
{
    // Space and the menu keys get here on deliberate presses only
    // (DeliberateKeys): a held key acts once.
    const QModelIndex current = currentIndex();
    RowKeyAction::Facts facts;
    facts.listHasRows = model() && model()->rowCount(rootIndex()) > 0;
    facts.hasFocusedRow = current.isValid();
    // An invalid current index yields invalid data, so without a focused row this and the next
    // fact are false.
    facts.hasCheckbox = current.data(Qt::CheckStateRole).isValid();
    facts.isExpandable = current.data(RowRoles::expanded).isValid();
    facts.arePressable = hasPressableRows_;
    const RowKeyAction action = RowKeyAction::of(*event, facts);
    using Does = RowKeyAction::Does;
    if (action.does == Does::passOn) {
        // The item view turns movement keys into calls of moveCursor().
        QAbstractItemView::keyPressEvent(event);
        return;
    }
    if (action.does == Does::leave) {
        // An ignored key goes on to the parent widget.
        event->ignore();
        return;
    }
    event->accept();
    // The earlier click acts before the key does, which keeps the order in which the user did
    // them.
    if (action.endsWaitingClick)
        pointer->actOnWaitingClick();
    switch (action.does) {
    // The first two were dealt with above and are listed to keep the switch complete.
    case Does::passOn:
    case Does::leave:
    case Does::nothing:
        return;
    case Does::pressBody:
        activate(current.row(), Part::body);
        return;
    case Does::pressCheckbox:
        activate(current.row(), Part::checkbox);
        return;
    case Does::openMenu:
        popUpMenu(current, menuPosition(current.row()));
        return;
    case Does::collapse:
    case Does::expand:
        emit expansionRequested(current.row(), action.does == Does::expand);
        return;
    case Does::focusFirstRow:
        setCurrentIndex(model()->index(0, 0, rootIndex()));
        return;
    }
}

QPoint RowListView::menuPosition(int row) const
{
    const QRect rect = rowRect(row);
    // Just under the row and a little in from its left edge, as there is no pointer position to
    // open at.
    return viewport()->mapToGlobal(QPoint(rect.left() + 16, rect.bottom()));
}

void RowListView::contextMenuEvent(QContextMenuEvent* event)
{
    QModelIndex row;
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Mouse) {
        row = indexAt(viewport()->mapFromGlobal(event->globalPos()));
    } else {
        // Asked for by keyboard, the menu belongs to the current row, wherever the pointer is.
        // With no current row popUpMenu() gets an invalid index and opens nothing.
        row = currentIndex();
        at = menuPosition(row.row());
    }
    if (popUpMenu(row, at))
        event->accept();
    else
        event->ignore();
}

void RowListView::focusInEvent(QFocusEvent* event)
{
    // The focused row is one the user sees: with none yet, or when the focus
    // comes back (from a sheet, a view that went) to a row scrolled out of
    // sight, the first row in sight. Set before the item view picks the
    // first row and scrolls to it. Tab brings the focused row into sight.
    const bool byTab = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    const bool hadRow = currentIndex().isValid();
    // Tab is left out because it scrolls to the row the user had, instead of choosing another. A
    // list with no part in sight keeps its row too.
    const bool rowOutOfSight =
        hadRow && !byTab && !partInSight().isEmpty() && !partInSight().intersects(rowRect(currentIndex().row()));
    if ((!hadRow || rowOutOfSight) && model() && model()->rowCount(rootIndex()) > 0)
        selectionModel()->setCurrentIndex(model()->index(firstRowInSight(), 0, rootIndex()),
                                          QItemSelectionModel::NoUpdate);
    QAbstractItemView::focusInEvent(event);
    // A row chosen just above has already been scrolled to and announced through currentChanged();
    // only a row that was kept needs it here.
    if (hadRow && !rowOutOfSight) {
        scrollTo(currentIndex());
        announcer.focused(currentIndex().row());
    }
    viewport()->update(rowRect(currentIndex().row()));
}

QRect RowListView::partInSight() const
{
    // The enclosing scroll area shows part of the list. (What lies over the
    // list, such as a sheet on its way out, does not count.)
    QRect seen = viewport()->rect();
    QPoint offset;
    // Cuts the viewport by each ancestor's rectangle, moved into viewport coordinates. With the
    // column scrolled by 300 inside an area 400 tall, the offset is -300 and the list's part from
    // 300 to 699 remains.
    for (const QWidget* w = viewport(); !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        offset += w->pos();
        seen = seen.intersected(w->parentWidget()->rect().translated(-offset));
    }
    return seen;
}

int RowListView::firstRowInSight() const
{
    // The first row whose top is in sight, else the row cut by the top edge;
    // the first row when no part of the list is in sight.
    const QRect seen = partInSight();
    const int top = seen.isEmpty() ? -1 : rowAt(seen.top());
    if (top < 0)
        return 0;
    // With rows of 40 and sight starting at 50, row 1 begins at 40 and is cut, so row 2 at 80 is
    // taken. A cut row is kept when the next one starts below the part in sight.
    if (rowRect(top).top() < seen.top() && top + 1 < rowCount() && rowRect(top + 1).top() <= seen.bottom())
        return top + 1;
    return top;
}

void RowListView::focusOutEvent(QFocusEvent* event)
{
    QAbstractItemView::focusOutEvent(event);
    // Painted again without its focus mark.
    viewport()->update(rowRect(currentIndex().row()));
}
