/*
 * Watches which widget has the focus and, when a control of the area loses it by going away, puts
 * it back inside the area. The application's focusChanged signal feeds `held`, the control last
 * seen with the focus; once that one loses it, a queued check() decides whether to step in.
 * settle() and restore() take the direct path, with no wait. These paths all stop while the area
 * is not visible or a sheet is presenting, and otherwise end in moveFocus() if the focus needs a
 * new place.
 */
#include "design/FocusKeeper.h"

#include "design/FocusAfterClick.h"
#include "design/KVSheetPresenter.h"

#include <QApplication>
#include <QMetaObject>
#include <QWidget>

FocusKeeper::FocusKeeper(QWidget* area, Places placesList) : QObject(area), area_(area), places(std::move(placesList))
{
    FocusAfterClick::install();
    connect(qApp, &QApplication::focusChanged, this, &FocusKeeper::focusChanged);
    // The signal reports only later changes, so a focus already in the area is recorded here.
    if (QWidget* now = QApplication::focusWidget(); holds(now) && now != area_)
        held = now;
}

FocusKeeper* FocusKeeper::of(const QWidget* widget)
{
    // A keeper is a direct child of its area, so each step looks at direct children only; a deeper
    // search could return the keeper of a nested area that does not hold `widget`.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* keeper = w->findChild<FocusKeeper*>(QString(), Qt::FindDirectChildrenOnly))
            return keeper;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

bool FocusKeeper::holds(const QWidget* widget) const
{
    return widget && (widget == area_ || area_->isAncestorOf(widget));
}

bool FocusKeeper::canTakeFocus(const QWidget* widget) const
{
    // The area is not its own ancestor, so a focus held by the area itself counts as being on no
    // control.
    return widget && area_->isAncestorOf(widget) && widget->isVisible() && widget->isEnabled()
           && (widget->focusPolicy() & Qt::TabFocus) && !KVSheetPresenterBase::isUnderSheet(widget);
}

QWidget* FocusKeeper::place() const
{
    if (!places)
        return nullptr;
    for (QWidget* candidate : places())
        if (canTakeFocus(candidate))
            return candidate;
    return nullptr;
}

bool FocusKeeper::isShowingSheet() const
{
    // findChildren() leaves out the area itself, which may be a presenter too.
    if (const auto* own = qobject_cast<const KVSheetPresenterBase*>(area_); own && own->isPresenting())
        return true;
    for (const KVSheetPresenterBase* presenter : area_->findChildren<KVSheetPresenterBase*>())
        if (presenter->isPresenting())
            return true;
    return false;
}

void FocusKeeper::moveFocus()
{
    QWidget* target = place();
    (target ? target : area_)->setFocus(Qt::OtherFocusReason);
}

void FocusKeeper::keepThrough(const std::function<void()>& change)
{
    const Scope scope(*this);
    change();
}

FocusKeeper::Scope::Scope(FocusKeeper& keeper)
    : owner(keeper), hadFocus(keeper.holds(keeper.area_->window()->focusWidget()))
{
}

FocusKeeper::Scope::~Scope()
{
    owner.settle(hadFocus);
}

void FocusKeeper::settle(bool hadFocus)
{
    if (!hadFocus || !area_->isVisible() || isShowingSheet())
        return;
    if (!canTakeFocus(area_->window()->focusWidget()))
        moveFocus();
}

void FocusKeeper::restore()
{
    QWidget* focus = area_->window()->focusWidget();
    if (!holds(focus) || canTakeFocus(focus) || !area_->isVisible() || isShowingSheet())
        return;
    moveFocus();
}

void FocusKeeper::focusChanged(QWidget* old, QWidget* now)
{
    if (old && old == held.data()) {
        // The focus left a control of the area: by the user's doing, or
        // because the control went. Which one shows once this turn is over.
        QMetaObject::invokeMethod(
            this,
            [this, lost = held, movedTo = QPointer<QWidget>(now), toNothing = now == nullptr] {
                check(lost, movedTo, toNothing);
            },
            Qt::QueuedConnection);
    }
    // Updated only after the queued call has copied the old value.
    held = holds(now) && now != area_ ? now : nullptr;
}

void FocusKeeper::check(const QPointer<QWidget>& lost, const QPointer<QWidget>& movedTo, bool movedToNothing)
{
    // The area left the screen (another tab), or a sheet has the focus.
    if (!area_->isVisible() || isShowingSheet())
        return;
    // The user moved the focus on from a control that is still there.
    if (lost && lost->isVisible() && lost->isEnabled() && (lost->focusPolicy() & Qt::TabFocus))
        return;
    // Someone put the focus somewhere since (the code that made the change):
    // that stands.
    QWidget* focus = QApplication::focusWidget();
    // After a move to nothing, any focus found now was set later. After a move to a widget, a
    // different focus now, or the deletion of that widget, also ends the check.
    if (movedToNothing ? focus != nullptr : (movedTo.isNull() || focus != movedTo.data()))
        return;
    // With no place to offer, a control of the area that the focus moved on to keeps it; where
    // there is a place, the place wins.
    if (!place() && canTakeFocus(focus))
        return;
    moveFocus();
}
