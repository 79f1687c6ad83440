/*
 * Ties a window shortcut to a button's click. The factories differ only in their key sequences;
 * each activation runs press(), which asks canPress() at that moment, so the shortcut needs no
 * update when the button is hidden, disabled or covered.
 */
#include "screens/common/ScreenKey.h"

#include "design/DeliberateKeys.h"
#include "design/KVSheetPresenter.h"

#include <QAbstractButton>
#include <QShortcut>
#include <QWidget>

ScreenKey::ScreenKey(const QList<QKeySequence>& keys, QAbstractButton* button, QWidget* view)
    : QObject(view), button_(button), shortcut(new QShortcut(view))
{
    DeliberateKeys::install();
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    connect(shortcut, &QShortcut::activated, this, &ScreenKey::press);
}

ScreenKey* ScreenKey::defaultAction(QAbstractButton* button, QWidget* view)
{
    return new ScreenKey({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}, button, view);
}

ScreenKey* ScreenKey::cancel(QAbstractButton* button, QWidget* view)
{
    return new ScreenKey({QKeySequence(Qt::Key_Escape)}, button, view);
}

ScreenKey* ScreenKey::refresh(QAbstractButton* button, QWidget* view)
{
    return new ScreenKey({QKeySequence(Qt::CTRL | Qt::Key_R)}, button, view);
}

bool ScreenKey::canPress() const
{
    // The guarded pointer turns null if the button is deleted before the view, and the key then
    // does nothing. isVisible() is also false while an ancestor is hidden.
    return button_ && button_->isVisible() && button_->isEnabled() && !KVSheetPresenterBase::isUnderSheet(button_);
}

bool ScreenKey::press()
{
    if (!canPress())
        return false;
    button_->click();
    return true;
}

QList<QKeySequence> ScreenKey::keys() const
{
    return shortcut->keys();
}
