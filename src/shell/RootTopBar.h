#pragma once

#include "design/KVNavTab.h"

#include <QWidget>

class KVNavBar;

// The band at the top of a main window: the navigation bar at the leading
// edge of the screens' reading column (KVContentColumn): 24 points in from
// the sides, further in on a window wider than the column, so the bar lines
// up with the content below it; 8 points from the top and bottom.
// Pressing the empty part of the band and dragging moves the window, as a
// title bar would.
class RootTopBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int horizontalInset = 24;
    static constexpr int verticalInset = 8;

    explicit RootTopBar(KVNavTab selection, QWidget* parent = nullptr);

    // How far the bar starts from the left in a band `width` points wide.
    static int leadingInset(int width);

    KVNavBar* navBar() const { return navBar_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    KVNavBar* navBar_;
};
