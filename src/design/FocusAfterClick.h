#pragma once

#include <QObject>
#include <QPointer>

class FocusKeeper;
class QWidget;

// Where the keyboard focus goes after a click of the pointer. Most controls
// take no focus from a click (buttons, tabs and rows are reached with Tab),
// so a click leaves the focus where it was; that stands while the focused
// control is still on screen. When a click leaves the focus on nothing, on
// a control that is hidden or on one scrolled or cut out of view (its
// screen went, its view changed), the focus goes where the user clicked:
// to the clicked control when it is a Tab stop, else into the content of the
// screen (the place its FocusKeeper names, else the screen itself, which
// holds the focus with no ring). The screen is the one clicked in, or, for a
// click outside every screen (the tab bar), the screen shown in the window.
//
// One filter on the application sees every left-button release and looks
// once the click has been handled (the turn of the event loop after it), so
// that what the click did to the focus stands. Every FocusKeeper installs it
// as it is made (install() does nothing the second time).
class FocusAfterClick : public QObject {
    Q_OBJECT

public:
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusAfterClick(QObject* parent);

    // `clicked` is the widget the click went to, `clickedIn` the keeper of
    // the screen it lies in (either may be gone by now).
    void check(const QPointer<QWidget>& window, const QPointer<QWidget>& clicked,
               const QPointer<FocusKeeper>& clickedIn);

    // A check is waiting for the turn after the click.
    bool isChecking = false;
};
