/*
 * Keeps one record per key code and weighs each delivery against what the key's earlier ones left
 * there. press() first asks whether the delivery continues the last one and only then judges a new
 * press; the release, shortcut and reset methods change what those two tests will find.
 */
#include "design/KeyPressHistory.h"

bool KeyPressHistory::press(quint64 key, quint64 timestamp, bool autoRepeat, Delivery delivery)
{
    Key& state = keys[key];
    const bool continues = delivery == Delivery::shortcutOverride
                               ? state.last == Last::override
                               : state.last == Last::override || state.last == Last::keyPress;
    const Last now = delivery == Delivery::shortcutOverride ? Last::override : Last::keyPress;
    const bool sameTime = state.lastTimestamp == timestamp
                          || (timestamp == 0 && delivery == Delivery::keyPress && state.last == Last::override);
    // An override at time 500 and a key press at 500 with the same flag share one verdict. Judged
    // anew, the second would find the key down and pass for a repeat.
    if (continues && sameTime && state.lastAutoRepeat == autoRepeat) {
        state.last = now;
        // A copy stamped 0 leaves 0 here, so its next delivery, to a parent widget, matches by
        // equality.
        state.lastTimestamp = timestamp;
        return state.lastDeliberate;
    }
    const bool pairedWithRelease = timestamp != 0 && timestamp == state.releasedAt;
    const bool deliberate = !autoRepeat && !state.down && !pairedWithRelease;
    state.down = true;
    state.last = now;
    state.lastTimestamp = timestamp;
    state.lastAutoRepeat = autoRepeat;
    state.lastDeliberate = deliberate;
    return deliberate;
}

void KeyPressHistory::takenByShortcut(quint64 key)
{
    const auto found = keys.find(key);
    if (found != keys.end())
        found->last = Last::shortcut;
}

void KeyPressHistory::release(quint64 key, quint64 timestamp, bool autoRepeat)
{
    Key& state = keys[key];
    if (!autoRepeat)
        state.down = false;
    state.releasedAt = timestamp;
    state.last = Last::release;
    state.lastTimestamp = timestamp;
    state.lastAutoRepeat = autoRepeat;
}

void KeyPressHistory::forgetHeldKeys()
{
    for (Key& state : keys) {
        state.down = false;
        // With no last delivery, nothing can continue a press from before the reset.
        state.last = Last::nothing;
    }
}

bool KeyPressHistory::isDown(quint64 key) const
{
    const auto found = keys.constFind(key);
    return found != keys.constEnd() && found->down;
}
