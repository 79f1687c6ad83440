#pragma once

#include <QMenu>
#include <QPointer>

#include <functional>

// The context menu of a row, built when it opens. The menu belongs to the
// window, not to the row, and deletes itself once closed: a row removed
// under the open menu takes it neither into deletion nor into a dangling
// callback, so the builder's actions must capture values (a path, an item),
// not the row. One menu at a time: opening another closes the one open.
class RowMenu {
public:
    using Builder = std::function<void(QMenu& open_)>;

    // Builds the menu with `build` and shows it at `globalPosition`; the menu
    // shown, or nullptr when `build` added no action.
    QMenu* popUp(QWidget* row, const Builder& build, const QPoint& globalPosition);
    // The menu shown, while it is open.
    QMenu* open() const { return open_; }

private:
    QPointer<QMenu> open_;
};
