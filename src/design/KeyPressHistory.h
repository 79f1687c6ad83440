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
// One press reaches the application several times (as a shortcut override,
// then as a key press, each to the widget and its parents): a press equal to
// the key's last event (a press, same timestamp and flag) is that press again
// and keeps its verdict.
//
// Keys are told apart by the caller's key code (the scan code where the
// window system gives one).
class KeyPressHistory {
public:
    // A press of `key`; whether it is deliberate.
    bool press(quint64 key, quint64 timestamp, bool autoRepeat);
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
    struct Key {
        bool down = false;
        quint64 releasedAt = 0;
        // The last event, to know a press delivered again.
        bool lastWasPress = false;
        quint64 lastTimestamp = 0;
        bool lastAutoRepeat = false;
        bool lastDeliberate = false;
    };
    QHash<quint64, Key> keys;
};
