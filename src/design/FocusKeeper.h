#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Keeps the keyboard focus in an area of a window (a screen) while the area
// changes under it: when the control that has the focus goes away (hidden,
// disabled, deleted or no longer a focus stop: a view swapped for the next,
// a list that gives way to its empty state, a row that is rebuilt), the
// focus goes to the first of the area's places that can take it, never to
// the next stop of the window (the tab bar) and never to nothing. With no
// place to go (a view without controls) the area itself holds the focus,
// with no ring, until a place comes (keepThrough, restore).
//
//  - A focus the user moves away (Tab, a click elsewhere, another window) is
//    left where it went: only a focus whose control went away is kept.
//  - Qt moves the focus on as the control goes, within the same turn of the
//    event loop; the keeper looks once that turn is over, so whatever the
//    code that made the change then does with the focus stands.
//  - A change the owner makes itself can be wrapped in keepThrough() (or
//    made while a Scope lives), which puts the focus in place at once.
//  - A click that leaves the focus on nothing or out of sight puts it
//    into the area clicked in, or the area shown (FocusAfterClick).
//  - A shown in-window sheet in the area keeps the focus to itself
//    (KVSheetPresenter); the keeper leaves it alone, and a sheet that goes
//    and finds the control that opened it gone gives the focus to place().
//
// The places are asked for when needed, in order of preference (the list a
// user works in, then the primary button of the view shown, ...); a place
// can take the focus while it is shown, enabled, a Tab stop and not under a
// shown sheet. The keeper is a child of the area and goes with it.
//
// Usage: new FocusKeeper(screen, [this] { return QList<QWidget*>{list, scanButton}; });
class FocusKeeper : public QObject {
    Q_OBJECT

public:
    using Places = std::function<QList<QWidget*>()>;

    FocusKeeper(QWidget* area, Places places);

    // The keeper of the innermost area that holds `widget`, or nullptr.
    static FocusKeeper* of(const QWidget* widget);

    QWidget* area() const { return area_; }
    // The first place that can take the focus now, or nullptr.
    QWidget* place() const;
    // Whether `widget` is a control of the area that can take the focus now.
    bool canTakeFocus(const QWidget* widget) const;

    // Runs `change`; when the focus was in the area before and is no longer
    // on one of its controls after, puts it on place() (or on the area).
    void keepThrough(const std::function<void()>& change);

    // The same for the changes made while the scope lives.
    class Scope {
    public:
        explicit Scope(FocusKeeper& keeper);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FocusKeeper& owner;
        bool hadFocus;
    };
    // Puts the focus on place() (or on the area) when it is in the area but
    // on none of its controls (held by the area itself, or on a control
    // that can no longer take it).
    void restore();

private:
    void focusChanged(QWidget* old, QWidget* now);
    void check(const QPointer<QWidget>& lost, const QPointer<QWidget>& movedTo, bool movedToNothing);
    bool holds(const QWidget* widget) const;
    bool isShowingSheet() const;
    void moveFocus();
    // After a change: puts the focus in place when `hadFocus` and it is on
    // none of the area's controls now.
    void settle(bool hadFocus);

    QWidget* area_;
    Places places;
    // The control of the area that has the focus, while one has.
    QPointer<QWidget> held;
};
