#pragma once

#include "screens/common/RowLayout.h"
#include "screens/common/RowListAnnouncer.h"
#include "screens/common/RowMenu.h"
#include "screens/common/RowPart.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QMenu>
#include <QPersistentModelIndex>

#include <functional>

class RowListMotion;
class RowListPointer;
class RowHoverMotion;

// A long list of the screens drawn from a model: one row per model row, as
// high as its delegate says, as wide as the list, the whole list as tall as
// its rows (the screen's scrolling column scrolls it; only the rows in sight
// are painted). Every change of the rows (rows inserted or removed, a reset,
// a new order, a row of another height) lays the rows out again and tells
// the layout around the list its new height. A change of rows' values is
// measured for new heights unless it names its roles without
// Qt::SizeHintRole (a tick). The model holds the values, ticks and expansion; the delegate
// (a RowDelegate) paints the design system's row; this view turns input into
// signals:
//
//  - a click on a row: rowActivated(row, part), part being the row's checkbox
//    when the click fell on it (RowDelegate::checkboxRect), else the body;
//  - a double click on the body of a row whose model says opensOnDoubleClick:
//    rowOpened(row), and nothing else. A single click on the body of such a
//    row acts once the double-click interval has passed without a second
//    click (or at once when another press or Space comes first), so the
//    first click of a double click never ticks the row even for a moment.
//    Elsewhere (a checkbox, a row that does not open) the second click of a
//    pair is one more click, at once (RowClickRule, as ClickableRow does);
//  - Space: the checkbox of the focused row (the body when it has none).
//    Return and Enter are the screen's first: its default action (ScreenKey)
//    takes them as from any other control; only where the screen has none
//    do they press the focused row, and then only a row without a checkbox
//    (a tick is Space's alone). Only deliberate presses act (DeliberateKeys):
//    a repeat, flagged or not, and a key held since before do nothing;
//  - Left and Right: expansionRequested(row, false/true) on a row that holds
//    others (RowRoles::expanded);
//  - the context menu (right click, the Menu key, Shift+F10), built when it
//    opens by setMenuBuilder's builder from the row's values (RowMenu), shown
//    at the pointer or, from the keyboard, at the focused row.
//
// The list is one focus stop (reached with Tab, which leaves it again); Up,
// Down, Home, End, Page Up and Page Down move the focused row, which the
// enclosing scroll area brings into view. A list that takes the focus with no
// focused row, or given back the focus (not by Tab) with its focused row out
// of sight, focuses the first row in sight. A click does not take the focus.
// The row under the pointer is highlighted, and so is a checkbox under it,
// each easing in and out along KVMotion::hover (only the moving row or box is
// painted again); a checkbox held down with the button shows pressed while
// the pointer stays on it. The focused row shows the focus ring while the
// list has keyboard focus.
//
// Rows are as tall as the delegate says; a delegate whose rows are all alike
// (RowDelegate::uniformRowHeight) lets the list place any row without
// measuring the others. An ExpansionMotion around a model change makes it
// move: the rows it inserts grow in and fade in, the rows it removes shrink
// away under a fading picture of them, and the expanded row's own turn
// (expansion()) eases, all along KVMotion::state; at once with animations off.
//
// Assistive technology sees a list (or a tree, setRowRole(TreeItem)) named by
// the view's accessible name, whose children are the rows in visual order with
// the names, states and Press (and Toggle) actions the model gives.
//
// The view is the item view: it takes the model's changes, places the rows,
// paints them and hands its events on. The jobs are done apart:
//  - RowLayout: where the rows stand, at rest and moving (no widget);
//  - RowListMotion: the rows growing in, going and turning;
//  - RowListPointer: the mouse, turned into clicks, double clicks, hover and
//    the checkbox held down (with RowClickRule, shared with ClickableRow);
//    RowHoverMotion eases the highlights it asks for;
//  - RowKeyAction: what a key does to the focused row (no widget; RowKeys);
//  - RowMenu: the row's context menu;
//  - RowListAccessible: the rows as assistive technology reads them, and
//    RowListAnnouncer: what it is told when they change.
class RowListView : public QAbstractItemView {
    Q_OBJECT

public:
    using Part = RowPart;

    explicit RowListView(QWidget* parent = nullptr);
    ~RowListView() override;

    using MenuBuilder = std::function<void(QMenu& menu, const QModelIndex& row)>;
    void setMenuBuilder(MenuBuilder builder);
    // Builds and shows the menu of `row` at `globalPosition` (the menu, or
    // nullptr when it has none). The menu belongs to the window and deletes
    // itself once closed.
    QMenu* popUpMenu(const QModelIndex& row, const QPoint& globalPosition);
    QMenu* openMenu() const { return rowMenu.open(); }

    // The role of the rows for assistive technology: ListItem (default) or TreeItem.
    void setRowRole(QAccessible::Role role) { accessibleRowRole_ = role; }
    QAccessible::Role accessibleRowRole() const { return accessibleRowRole_; }
    // Whether the rows do anything when pressed (the default); rows that only
    // tell offer assistive technology no actions.
    void setRowsPressable(bool pressable) { hasPressableRows_ = pressable; }
    bool hasPressableRows() const { return hasPressableRows_; }

    // Makes the model change made while it lives move (see above): the
    // owner's update that expands or collapses `row`.
    class ExpansionMotion {
    public:
        ExpansionMotion(RowListView* list, int row);
        ~ExpansionMotion();
        ExpansionMotion(const ExpansionMotion&) = delete;
        ExpansionMotion& operator=(const ExpansionMotion&) = delete;

    private:
        RowListView* list;
        QPersistentModelIndex row;
        bool wasExpanded;
    };

    // The row under the pointer, or -1.
    int hoveredRow() const;
    // How far the pointer highlight of the row, and of its checkbox, has
    // come (0 at rest ... 1 under the pointer); whether its checkbox is held
    // down.
    double rowHighlight(const QModelIndex& index) const;
    double checkboxHighlight(const QModelIndex& index) const;
    bool isCheckboxDown(const QModelIndex& index) const;
    // How far the row's expansion has turned: 0 collapsed ... 1 expanded
    // (RowRoles::expanded, eased while an ExpansionMotion runs); how opaque
    // the row is drawn (below 1 while it grows in).
    double expansion(const QModelIndex& index) const;
    double rowOpacity(int row) const;
    // Whether rows are still growing, shrinking or turning (for an
    // ExpansionMotion that has ended, too).
    bool isMoving() const;

    // The row's rectangle in the list's coordinates (the part of it shown
    // while it grows in or the rows above it move).
    QRect rowRect(int row) const;
    // The row at `y`, or -1 (outside the rows, or in the gap of rows going).
    int rowAt(int y) const;

    // What a click, Space or the accessible Press and Toggle actions do.
    void activate(int row, Part part);
    // Whether a single click on a row that opens waits to see whether a
    // second click follows.
    bool hasPendingClick() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // QAbstractItemView
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void setModel(QAbstractItemModel* model) override;
    void reset() override;

signals:
    void rowActivated(int row, RowListView::Part part);
    void rowOpened(int row);
    void expansionRequested(int row, bool expand);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override { return 0; }
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect&, QItemSelectionModel::SelectionFlags) override {}
    QRegion visualRegionForSelection(const QItemSelection&) const override { return {}; }
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // The rows the layout places: the model's rows, once relayout() has
    // taken the model's last change.
    int rowCount() const;
    // Places the model's rows at rest (after every change of the rows, their
    // number or their heights) and tells the layout the list's new height.
    void relayout();
    void tellLayout();
    // Shows the rows where the motions have them now, and tells the layout
    // the list's height.
    void showMovingRows();
    void motionStepped();
    QStyleOptionViewItem rowOption(int row, bool plain) const;
    void revealInserted(int start, int end);
    void closeRemoved(int start, int end);
    void startPress(int row);
    // The part of the list the enclosing scroll area shows (in the list's
    // coordinates), and the first row in it: where the focus starts when the
    // list takes it with no focused row in sight, so that taking the focus
    // scrolls nothing.
    QRect partInSight() const;
    int firstRowInSight() const;
    // Where a menu opened from the keyboard shows: at the row's lower left.
    QPoint menuPosition(int row) const;
    QRect checkboxArea(const QModelIndex& index) const;
    RowPart partAt(const QModelIndex& row, const QPoint& point) const;

    RowLayout rowLayout;
    // The height the layout was last told (sizeHint()).
    int toldHeight = -1;
    RowListMotion* motion;
    // Set while an ExpansionMotion lives (and animations are on): the model's
    // changes meanwhile move.
    bool changesMove = false;

    MenuBuilder buildMenu;
    RowMenu rowMenu;
    QAccessible::Role accessibleRowRole_ = QAccessible::ListItem;
    bool hasPressableRows_ = true;
    RowListPointer* pointer;
    RowHoverMotion* rowHover;
    RowHoverMotion* boxHover;
    RowListAnnouncer announcer;
};
