#include "design/KeyPressHistory.h"

bool KeyPressHistory::press(quint64 key, quint64 timestamp, bool autoRepeat)
{
    Key& state = keys[key];
    if (state.lastWasPress && state.lastTimestamp == timestamp && state.lastAutoRepeat == autoRepeat)
        return state.lastDeliberate;
    const bool pairedWithRelease = timestamp != 0 && timestamp == state.releasedAt;
    const bool deliberate = !autoRepeat && !state.down && !pairedWithRelease;
    state.down = true;
    state.lastWasPress = true;
    state.lastTimestamp = timestamp;
    state.lastAutoRepeat = autoRepeat;
    state.lastDeliberate = deliberate;
    return deliberate;
}

void KeyPressHistory::release(quint64 key, quint64 timestamp, bool autoRepeat)
{
    Key& state = keys[key];
    if (!autoRepeat)
        state.down = false;
    state.releasedAt = timestamp;
    state.lastWasPress = false;
    state.lastTimestamp = timestamp;
    state.lastAutoRepeat = autoRepeat;
}

void KeyPressHistory::forgetHeldKeys()
{
    for (Key& state : keys) {
        state.down = false;
        state.lastWasPress = false;
    }
}

bool KeyPressHistory::isDown(quint64 key) const
{
    const auto found = keys.constFind(key);
    return found != keys.constEnd() && found->down;
}
