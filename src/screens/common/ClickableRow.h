#pragma once

#include "design/KVHoverRow.h"

#include "screens/common/RowMenu.h"

#include <QMenu>

#include <functional>

class RowClickRule;

// A list row that reacts to the pointer and the keyboard, with the hover look
// of KVHoverRow (and a focus ring while reached with Tab).
//
//  - clicked(): a single click anywhere on the row (a control inside the
//    row, such as its checkbox, takes its own clicks). Space on the focused
//    row, Return on the focused row while its ring is drawn (else Return is
//    the screen's), and the accessible Press action do the same.
//  - doubleClicked(): a double click, and nothing else. While something is
//    connected to doubleClicked, a single click acts once the double-click
//    interval has passed without a second click (or at once when another
//    press or a key comes first), so the first click of a double click never
//    emits clicked; with nothing connected, the second click of a pair is
//    one more click, at once (RowClickRule, as in the lists).
//  - A context menu, built when asked for by setContextMenu's builder and
//    shown without waiting (RowMenu): the builder's actions must capture
//    values (a path, an item), not the row, so that a list update that
//    removes the row while the menu is open leaves the menu working.
//  - Only deliberate presses act (DeliberateKeys): a repeat, flagged as one
//    or not, does nothing, so holding Space toggles once.
//  - Accessibility: one element (role ListItem unless setAccessibleRole gives
//    another) whose name is the accessible name set on the row, else the texts
//    inside it; the controls inside stay reachable as its children; its
//    selected state follows setSelected; its Press action emits clicked.
//
// The row takes focus with Tab only: a click does not move the focus, so
// Return after a click still reaches the screen's default action.
//
// Usage:
//   auto* row = new ClickableRow(content);
//   connect(row, &ClickableRow::clicked, list, [toggle, id] { toggle(id); });
//   connect(row, &ClickableRow::doubleClicked, list, [actions, path] { actions.callOpen(path); });
//   row->setContextMenu([actions, path](QMenu& menu) {
//       menu.addAction("Open", [actions, path] { actions.callOpen(path); });
//   });
class ClickableRow : public KVHoverRow {
    Q_OBJECT

public:
    using MenuBuilder = std::function<void(QMenu&)>;

    explicit ClickableRow(QWidget* content = nullptr, QWidget* parent = nullptr);
    ~ClickableRow() override;

    // The builder of the context menu; none (the default) shows no menu.
    void setContextMenu(MenuBuilder builder);
    // Builds and shows the context menu at `globalPosition`; the menu shown,
    // or nullptr when there is none (no builder, or it added no action). The
    // menu deletes itself once closed.
    QMenu* popUpContextMenu(const QPoint& globalPosition);
    // The menu shown, while it is open.
    QMenu* openMenu() const { return rowMenu.open(); }

    // The selected state read by assistive technology.
    void setSelected(bool selected);
    bool isSelected() const;
    void setAccessibleRole(int role);

    // What a single click does: emits clicked.
    void activate();

signals:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Space, and Return while the ring is drawn, on the focused row.
    bool isActivationKey(const QKeyEvent* event) const;
    bool opensOnDoubleClick() const;

    MenuBuilder buildMenu;
    RowMenu rowMenu;
    RowClickRule* clicks;
};
