#include "design/FocusAfterClick.h"

#include "design/FocusKeeper.h"
#include "design/FocusRing.h"
#include "design/KVSheetPresenter.h"

#include <QApplication>
#include <QMetaObject>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

namespace {

QPointer<FocusAfterClick>& installed()
{
    static QPointer<FocusAfterClick> filter;
    return filter;
}

// Whether `widget` is a Tab stop that can take the focus where the user sees it.
bool takesFocus(const QWidget* widget)
{
    return widget && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) && FocusRing::isOnScreen(widget)
           && !KVSheetPresenterBase::isUnderSheet(widget);
}

// The keeper of the screen shown in `window`: the outermost keeper whose area
// is shown.
FocusKeeper* shownKeeper(const QWidget* window)
{
    const QList<FocusKeeper*> keepers = window->findChildren<FocusKeeper*>();
    for (FocusKeeper* keeper : keepers) {
        if (!keeper->area()->isVisible())
            continue;
        const bool inner = std::any_of(keepers.begin(), keepers.end(), [keeper](const FocusKeeper* other) {
            return other != keeper && other->area()->isVisible() && other->area()->isAncestorOf(keeper->area());
        });
        if (!inner)
            return keeper;
    }
    return nullptr;
}

} // namespace

FocusAfterClick::FocusAfterClick(QObject* parent) : QObject(parent) {}

void FocusAfterClick::install()
{
    if (installed() || !qApp)
        return;
    installed() = new FocusAfterClick(qApp);
    qApp->installEventFilter(installed());
}

bool FocusAfterClick::eventFilter(QObject* watched, QEvent* event)
{
    // One look per click, once it has been handled. The release reaches
    // the widget under the pointer first, then those around it.
    if (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType() && !isChecking
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        auto* clicked = static_cast<QWidget*>(watched);
        isChecking = true;
        QMetaObject::invokeMethod(
            this,
            [this, window = QPointer<QWidget>(clicked->window()), control = QPointer<QWidget>(clicked),
             keeper = QPointer<FocusKeeper>(FocusKeeper::of(clicked))] {
                isChecking = false;
                check(window, control, keeper);
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void FocusAfterClick::check(const QPointer<QWidget>& window, const QPointer<QWidget>& clicked,
                            const QPointer<FocusKeeper>& clickedIn)
{
    if (!window || !window->isVisible() || !window->isActiveWindow())
        return;
    const QWidget* focused = QApplication::focusWidget();
    // A focus in another window (a menu, a dialog) or still in sight stands.
    if (focused && (focused->window() != window || FocusRing::isOnScreen(focused)))
        return;
    if (takesFocus(clicked)) {
        clicked->setFocus(Qt::MouseFocusReason);
        return;
    }
    FocusKeeper* keeper = clickedIn && clickedIn->area()->isVisible() ? clickedIn.data() : shownKeeper(window);
    if (!keeper)
        return;
    QWidget* place = keeper->place();
    (place && FocusRing::isOnScreen(place) ? place : keeper->area())->setFocus(Qt::MouseFocusReason);
}
