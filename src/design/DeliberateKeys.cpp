#include "design/DeliberateKeys.h"

#include "design/FocusRing.h"
#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace {

QPointer<DeliberateKeys>& installed()
{
    static QPointer<DeliberateKeys> filter;
    return filter;
}

// The key of an event: its scan code where the window system gives one (the
// same physical key whatever the modifiers make of it), else Qt's key code.
quint64 keyCode(const QKeyEvent& key)
{
    constexpr quint64 scanCodeMark = quint64(1) << 32;
    return key.nativeScanCode() != 0 ? scanCodeMark | key.nativeScanCode() : quint64(quint32(key.key()));
}

// The widget a key event goes to: the receiver, or the focus widget while the
// event is still on its way through the window.
const QWidget* keyTarget(const QObject* receiver)
{
    if (receiver && receiver->isWidgetType())
        return static_cast<const QWidget*>(receiver);
    return QApplication::focusWidget();
}

// Whether a press of `key` going to `receiver` would act: confirm, cancel,
// activate, press or submit something.
bool actsOnPress(const QKeyEvent& key, const QObject* receiver)
{
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Menu:
        return true;
    case Qt::Key_F10: // with Shift, a context menu
        return key.modifiers().testFlag(Qt::ShiftModifier);
    case Qt::Key_Space:
    case Qt::Key_Select: {
        // Space types into a text field.
        const QWidget* target = keyTarget(receiver);
        return !target || !target->testAttribute(Qt::WA_InputMethodEnabled);
    }
    default:
        return false;
    }
}

// Whether `key` is Return or Enter without a modifier (the keypad's aside).
bool isReturn(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
           && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The button a Return going to `receiver` presses: the receiver when it is a
// button that can be pressed and shows the focus ring, else none. A button
// that has the focus without a drawn ring (the focus Qt gives at launch, a
// tab the pointer left the focus on, a button scrolled out of view) is not
// pressed: the key goes on to the screen's or the sheet's own Return.
QAbstractButton* focusedButton(QObject* receiver)
{
    auto* button = qobject_cast<QAbstractButton*>(receiver);
    return button && button->isEnabled() && FocusRing::isDrawn(button) ? button : nullptr;
}

} // namespace

DeliberateKeys::DeliberateKeys(QObject* parent) : QObject(parent)
{
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // The releases of keys held now go to another program.
        if (state != Qt::ApplicationActive)
            forget();
    });
}

void DeliberateKeys::install()
{
    if (installed() || !qApp)
        return;
    installed() = new DeliberateKeys(qApp);
    qApp->installEventFilter(installed());
}

bool DeliberateKeys::isInstalled()
{
    return !installed().isNull();
}

void DeliberateKeys::forgetHeldKeys()
{
    if (installed())
        installed()->forget();
}

void DeliberateKeys::forget()
{
    history.forgetHeldKeys();
    pressIsDeliberate = true;
}

bool DeliberateKeys::recordPress(const QKeyEvent& key)
{
    const auto delivery = key.type() == QEvent::ShortcutOverride ? KeyPressHistory::Delivery::shortcutOverride
                                                                 : KeyPressHistory::Delivery::keyPress;
    pressedKey = keyCode(key);
    pressIsDeliberate = history.press(pressedKey, key.timestamp(), key.isAutoRepeat(), delivery);
    return pressIsDeliberate;
}

bool DeliberateKeys::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // A press on its way to the shortcuts: its verdict holds for the
        // shortcut it activates and for the key press that may follow.
        const auto& key = *static_cast<QKeyEvent*>(event);
        recordPress(key);
        // Return is the focused button's: no shortcut takes it first.
        if (isReturn(key) && focusedButton(watched)) {
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        const auto& key = *static_cast<QKeyEvent*>(event);
        const bool deliberate = recordPress(key);
        if (deliberate && isReturn(key)) {
            if (QAbstractButton* button = focusedButton(watched)) {
                event->accept();
                button->click();
                return true;
            }
        }
        if (deliberate || !actsOnPress(key, watched))
            return false;
        event->accept();
        return true;
    }
    case QEvent::KeyRelease: {
        const auto& key = *static_cast<QKeyEvent*>(event);
        history.release(keyCode(key), key.timestamp(), key.isAutoRepeat());
        return false;
    }
    case QEvent::Shortcut:
        // The press being delivered goes to this shortcut and no further.
        history.takenByShortcut(pressedKey);
        if (pressIsDeliberate)
            return false;
        event->accept();
        return true;
    case QEvent::FocusIn: {
        // A focus moved as Tab moves it shows its ring, whoever moved it.
        // (A dialog as it shows tells its focus widget with such an event
        // while that has no focus yet: no move.)
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->hasFocus()
            && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason))
            FocusRing::show(static_cast<QWidget*>(watched));
        return false;
    }
    case QEvent::Polish:
        if (auto* button = qobject_cast<QPushButton*>(watched))
            button->setAutoDefault(false);
        return false;
    default:
        return false;
    }
}
