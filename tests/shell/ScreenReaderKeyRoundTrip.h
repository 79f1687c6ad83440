#pragma once

#include <QApplication>
#include <QKeyEvent>

// What Qt's Linux accessibility bridge does to the keyboard while a screen
// reader listens (any AT-SPI event listener, a focus listener too): every key
// press and release the window system delivers is held back from the
// application and handed to the reader; once the reader lets it through, a
// copy is posted to the same receiver. The copy is not spontaneous and has no
// timestamp, and the shortcut override that Qt sends ahead of a press has
// already gone through, stamped. Here the reader lets every key through at
// once, so the copies arrive with the next turn of the event loop.
//
// Installed on the application after everything else (the bridge installs
// its filter when the first listener registers), it sees the keys first.
class ScreenReaderKeyRoundTrip : public QObject {
public:
    ScreenReaderKeyRoundTrip() { qApp->installEventFilter(this); }
    ~ScreenReaderKeyRoundTrip() override { qApp->removeEventFilter(this); }

    // Keys held back and let through so far.
    int keysTaken() const { return keysTaken_; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!event->spontaneous() || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        ++keysTaken_;
        QCoreApplication::postEvent(receiver,
                                    new QKeyEvent(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                                                  key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                                                  key->isAutoRepeat(), key->count()));
        return true;
    }

private:
    int keysTaken_ = 0;
};
