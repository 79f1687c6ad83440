// Telling a deliberate press from a repeat by the key's own history.
#include "design/KeyPressHistory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr quint64 keyA = 36; // Return's scan code under X
constexpr quint64 keyB = 9;  // Escape's

using Delivery = KeyPressHistory::Delivery;

// One key event as the application receives it.
struct Event {
    // Picks the KeyPressHistory call that verdicts() makes. A press passes on all the fields
    // below, a release all but the delivery, a shortcut just the key, and a forget none of them.
    enum Kind { press, shortcut, release, forget } kind;
    // The default lets a case leave the key out unless it needs two keys to be told apart.
    quint64 key = keyA;
    // 0 stands for an unknown time, so two zeros do not count as the same moment.
    quint64 timestamp = 0;
    bool autoRepeat = false;
    Delivery delivery = Delivery::shortcutOverride;
};

// A press as one event (its override; for the rules the other deliveries
// change nothing).
Event press(quint64 timestamp, bool autoRepeat = false, quint64 key = keyA)
{
    return {Event::press, key, timestamp, autoRepeat, Delivery::shortcutOverride};
}

// One delivery of a press: as the shortcut override or as the key press.
Event override(quint64 timestamp, bool autoRepeat = false)
{
    return {Event::press, keyA, timestamp, autoRepeat, Delivery::shortcutOverride};
}

Event keyPress(quint64 timestamp, bool autoRepeat = false)
{
    return {Event::press, keyA, timestamp, autoRepeat, Delivery::keyPress};
}

// The press being delivered activated a shortcut.
const Event shortcut{Event::shortcut};

// The key comes last here though it is second in Event, so a case that names a key must also spell
// out autoRepeat.
Event release(quint64 timestamp, bool autoRepeat = false, quint64 key = keyA)
{
    return {Event::release, key, timestamp, autoRepeat};
}

// Carries no key of its own: forgetHeldKeys() takes none and applies to whatever is held.
const Event forgetHeld{Event::forget};

// One row of the table: a sequence of events for a new history and the verdicts it must give. The
// deliberate list needs one entry per press event and none for the other kinds, since the vectors
// are compared whole, length included.
struct KeyCase {
    const char* name;
    std::vector<Event> events;
    // The verdict on each delivery of a press, in order: deliberate or not.
    std::vector<bool> deliberate;
};

// Replays the events in order and collects what press() answers. The other calls change the
// history but add no entry, so press(100), release(180), press(400) gives two verdicts, not three.
std::vector<bool> verdicts(const std::vector<Event>& events)
{
    // New for each call, so a key left down by one case cannot turn the first press of the next
    // into a repeat.
    KeyPressHistory history;
    std::vector<bool> result;
    for (const Event& event : events) {
        switch (event.kind) {
        case Event::press:
            result.push_back(history.press(event.key, event.timestamp, event.autoRepeat, event.delivery));
            break;
        case Event::shortcut:
            // Adds no verdict; its effect shows in the next press. With time 0 throughout, an
            // override after this call is a new press of a key still down, hence false.
            history.takenByShortcut(event.key);
            break;
        case Event::release:
            history.release(event.key, event.timestamp, event.autoRepeat);
            break;
        case Event::forget:
            history.forgetHeldKeys();
            break;
        }
    }
    return result;
}

} // namespace

TEST(KeyPressHistory, TellsDeliberatePressesFromRepeats)
{
    // Times decide most rows. A release at 180 and a press at 400 are two acts, while a release
    // and a press both at 600 are one repeat. At time 0 that pairing is off, and the key being
    // down decides. Forgetting held keys clears the down state but not the time of the last
    // release, so a press at 600 after a release at 600 stays a repeat.
    const KeyCase cases[] = {
        {"a first press", {press(100)}, {true}},
        {"pressed, released, pressed again later", {press(100), release(180), press(400)}, {true, true}},
        {"flagged repeats",
         {press(100), release(600, true), press(600, true), release(633, true), press(633, true)},
         {true, false, false}},
        {"unflagged repeats: release and press at one timestamp",
         {press(100), release(600), press(600), release(633), press(633)},
         {true, false, false}},
        {"flagged and unflagged in turn",
         {press(100), release(600, true), press(600, true), release(633), press(633)},
         {true, false, false}},
        {"a second press with no release between (the key is down)", {press(100), press(600)}, {true, false}},
        {"a flagged release leaves the key down", {press(100), release(600, true), press(640)}, {true, false}},
        {"a lone flagged press", {press(600, true)}, {false}},
        {"held since before the first event seen: its first events are a repeat pair",
         {release(600), press(600)},
         {false}},
        {"a press delivered to the widget and its parents, as override then key press, keeps its verdict",
         {override(100), override(100), keyPress(100), keyPress(100), release(600), override(600), keyPress(600),
          keyPress(600)},
         {true, true, true, true, false, false, false}},
        {"timestamps unknown (0): a press after a release is deliberate",
         {press(0), release(0), press(0), release(0), press(0)},
         {true, true, true}},
        {"timestamps unknown (0): a second press without a release is not",
         {override(0), keyPress(0), override(0), keyPress(0)},
         {true, true, false, false}},
        {"timestamps unknown (0): nor after a press that went to a shortcut",
         {override(0), shortcut, override(0)},
         {true, false}},
        {"a screen reader listening: the key press comes back from the accessibility bridge without its time, "
         "after its override, to the window and the widget, and keeps its verdict",
         {override(100), keyPress(0), keyPress(0), release(0), override(700), keyPress(0), keyPress(0)},
         {true, true, true, true, true, true}},
        {"a screen reader listening: a held key's repeats stay repeats",
         {override(100), keyPress(0), keyPress(0), override(600, true), release(0, true), keyPress(0, true),
          keyPress(0, true)},
         {true, true, true, false, false, false}},
        {"a press of unknown time after a press, not after its override, is no copy",
         {override(100), keyPress(100), keyPress(0)},
         {true, true, false}},
        {"keys are apart: another key's release is no pair",
         {press(100, false, keyA), release(200, false, keyA), press(300, false, keyB), release(600, false, keyB),
          press(600, false, keyA)},
         {true, true, true}},
        {"forgotten held keys: the next press is deliberate", {press(100), forgetHeld, press(900)}, {true, true}},
        {"forgotten between a repeat's release and press: still a repeat",
         {press(100), release(600), forgetHeld, press(600)},
         {true, false}},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the name tells
    // which row failed.
    for (const KeyCase& c : cases)
        EXPECT_EQ(verdicts(c.events), c.deliberate) << c.name;
}

// One history runs through the whole test, so each check depends on the calls before it and their
// order matters.
TEST(KeyPressHistory, KnowsWhichKeysAreDown)
{
    KeyPressHistory history;
    EXPECT_FALSE(history.isDown(keyA));
    history.press(keyA, 100, false, Delivery::keyPress);
    EXPECT_TRUE(history.isDown(keyA));
    EXPECT_FALSE(history.isDown(keyB));
    history.release(keyA, 600, true);
    EXPECT_TRUE(history.isDown(keyA)) << "half of a repeat";
    history.release(keyA, 700, false);
    EXPECT_FALSE(history.isDown(keyA));
    history.press(keyA, 800, false, Delivery::shortcutOverride);
    // The press at 800 gets no release, so the key has to be up through this call alone.
    history.forgetHeldKeys();
    EXPECT_FALSE(history.isDown(keyA));
}
