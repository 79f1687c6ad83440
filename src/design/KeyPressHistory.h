#pragma once

#include <QHash>
#include <QtGlobal>

// What the window system has told of each key so far, to tell a deliberate
// press (the key went down just now) from a press a held key repeats.
//
// Qt marks a repeat with its auto-repeat flag only when it can: under X a
// held key repeats as a release and a press with the same timestamp, and
// Qt's X backend flags the pair only when the press is already queued as it
// reads the release. On a busy machine it often is not, and the pair arrives
// as a plain release and a plain press. So a press is a repeat when
//  - it carries the auto-repeat flag, or
//  - its key is down already (pressed, not released since), or
//  - it has the timestamp of its key's last release (0 means unknown and
//    matches nothing).
// A press is deliberate otherwise.
//
// One press reaches the application several times: first as a shortcut
// override (to the focus widget, then its parents), then either as a
// shortcut or as a key press (to the window, the focus widget, its parents).
// A delivery that continues the key's last one (an override after an
// override, a key press after either, with the same timestamp and flag) is
// that press again and keeps its verdict; an override after a key press or a
// shortcut starts a new press. A key press of unknown time (0) right after
// the key's override is that override's press: while a screen reader
// listens, Qt's accessibility bridge holds each key press back from the
// application until the reader has seen it and then posts a copy, which has
// lost its timestamp (the override went ahead of it, stamped).
//
// Keys are told apart by the caller's key code (the scan code where the
// window system gives one).
class KeyPressHistory {
public:
    enum class Delivery { shortcutOverride, keyPress };

    // A delivery of a press of `key`; whether the press is deliberate.
    bool press(quint64 key, quint64 timestamp, bool autoRepeat, Delivery delivery);
    // The press of `key` being delivered activated a shortcut: it goes no
    // further, and the key's next delivery is a new press.
    void takenByShortcut(quint64 key);
    // A release of `key`. A flagged release is half of a repeat: the key
    // stays down.
    void release(quint64 key, quint64 timestamp, bool autoRepeat);
    // Every key is taken as up (the application lost the keyboard, so the
    // releases go elsewhere). Release timestamps are kept: a repeat's press
    // still matches the release before it.
    void forgetHeldKeys();

    // Whether `key` is down as far as the events tell.
    bool isDown(quint64 key) const;

private:
    enum class Last { nothing, override, keyPress, shortcut, release };

    struct Key {
        bool down = false;
        quint64 releasedAt = 0;
        // The last delivery, to know a press delivered again.
        Last last = Last::nothing;
        quint64 lastTimestamp = 0;
        bool lastAutoRepeat = false;
        bool lastDeliberate = false;
    };
    QHash<quint64, Key> keys;
};
