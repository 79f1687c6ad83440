#pragma once

#include <QAbstractItemView>
#include <QAccessible>
#include <QPointer>

#include <functional>
#include <vector>

#include <QMenu>

// A long list of the screens drawn from a model: one row per model row, as
// high as its delegate says, as wide as the list, the whole list as tall as
// its rows (the screen's scrolling column scrolls it; only the rows in sight
// are painted). The model holds the values, ticks and expansion; the delegate
// (a RowDelegate) paints the design system's row; this view turns input into
// signals:
//
//  - a click on a row: rowActivated(row, part), part being the row's checkbox
//    when the click fell on it (RowDelegate::checkboxRect), else the body;
//  - a double click on the body of a row whose model says opensOnDoubleClick:
//    the first click's activation is undone (a toggle is its own inverse) and
//    rowOpened(row) follows; elsewhere the second click is one more click;
//  - Space: the checkbox of the focused row (the body when it has none);
//    Return and Enter: its body. Only deliberate presses act (DeliberateKeys):
//    a repeat, flagged or not, and a key held since before do nothing;
//  - Left and Right: expansionRequested(row, false/true) on a row that holds
//    others (RowRoles::expanded);
//  - the context menu (right click, the Menu key, Shift+F10), built when it
//    opens by setMenuBuilder's builder from the row's values, shown at the
//    pointer or, from the keyboard, at the focused row.
//
// The list is one focus stop (reached with Tab, which leaves it again); Up,
// Down, Home, End, Page Up and Page Down move the focused row, which the
// enclosing scroll area brings into view. A click does not take the focus.
// Rows are highlighted under the pointer; the focused row shows the focus
// ring while the list has keyboard focus.
//
// Assistive technology sees a list (or a tree, setRowRole(TreeItem)) named by
// the view's accessible name, whose children are the rows in visual order with
// the names, states and Press (and Toggle) actions the model gives.
class RowListView : public QAbstractItemView {
    Q_OBJECT

public:
    enum class Part { body, checkbox };

    explicit RowListView(QWidget* parent = nullptr);
    ~RowListView() override;

    using MenuBuilder = std::function<void(QMenu& menu, const QModelIndex& row)>;
    void setMenuBuilder(MenuBuilder builder);
    // Builds and shows the menu of `row` at `globalPosition` (the menu, or
    // nullptr when it has none). The menu belongs to the window and deletes
    // itself once closed.
    QMenu* popUpMenu(const QModelIndex& row, const QPoint& globalPosition);
    QMenu* openMenu() const { return menu; }

    // The role of the rows for assistive technology: ListItem (default) or TreeItem.
    void setRowRole(QAccessible::Role role) { rowRole = role; }
    QAccessible::Role accessibleRowRole() const { return rowRole; }

    // The row under the pointer, or -1.
    int hoveredRow() const { return hovered; }
    // The row's rectangle in the list's coordinates.
    QRect rowRect(int row) const;
    int rowAt(int y) const;

    // What a click, Space or the accessible Press and Toggle actions do.
    void activate(int row, Part part);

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
    void relayout();
    void setHovered(int row);
    Part partAt(int row, const QPoint& point) const;
    void announce(QAccessible::Event kind, int row);
    void notifyRowsChanged();

    std::vector<int> tops{0};
    MenuBuilder buildMenu;
    QPointer<QMenu> menu;
    QAccessible::Role rowRole = QAccessible::ListItem;
    int hovered = -1;
    int pressedRow = -1;
    Part pressedPart = Part::body;
    bool inDoubleClick = false;
};
