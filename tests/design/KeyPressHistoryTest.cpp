// Telling a deliberate press from a repeat by the key's own history.
#include "design/KeyPressHistory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr quint64 keyA = 36;  // Return's scan code under X
constexpr quint64 keyB = 9;   // Escape's

// One key event as the application receives it.
struct Event {
    enum Kind { press, release, forget } kind;
    quint64 key = keyA;
    quint64 timestamp = 0;
    bool autoRepeat = false;
};

Event press(quint64 timestamp, bool autoRepeat = false, quint64 key = keyA)
{
    return {Event::press, key, timestamp, autoRepeat};
}

Event release(quint64 timestamp, bool autoRepeat = false, quint64 key = keyA)
{
    return {Event::release, key, timestamp, autoRepeat};
}

const Event forgetHeld{Event::forget};

struct Case {
    const char* name;
    std::vector<Event> events;
    // The verdict on each press, in order: deliberate or not.
    std::vector<bool> deliberate;
};

std::vector<bool> verdicts(const std::vector<Event>& events)
{
    KeyPressHistory history;
    std::vector<bool> result;
    for (const Event& event : events) {
        switch (event.kind) {
        case Event::press:
            result.push_back(history.press(event.key, event.timestamp, event.autoRepeat));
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
    const Case cases[] = {
        {"a first press", {press(100)}, {true}},
        {"pressed, released, pressed again later", {press(100), release(180), press(400)}, {true, true}},
        {"flagged repeats", {press(100), release(600, true), press(600, true), release(633, true), press(633, true)},
         {true, false, false}},
        {"unflagged repeats: release and press at one timestamp",
         {press(100), release(600), press(600), release(633), press(633)},
         {true, false, false}},
        {"flagged and unflagged in turn", {press(100), release(600, true), press(600, true), release(633), press(633)},
         {true, false, false}},
        {"a second press with no release between (the key is down)", {press(100), press(600)}, {true, false}},
        {"a flagged release leaves the key down", {press(100), release(600, true), press(640)}, {true, false}},
        {"a lone flagged press", {press(600, true)}, {false}},
        {"held since before the first event seen: its first events are a repeat pair",
         {release(600), press(600)},
         {false}},
        {"the same press delivered again keeps its verdict",
         {press(100), press(100), release(600), press(600), press(600)},
         {true, true, false, false}},
        {"timestamps unknown (0): a press after a release is deliberate",
         {press(0), release(0), press(0), release(0), press(0)},
         {true, true, true}},
        {"keys are apart: another key's release is no pair",
         {press(100, false, keyA), release(200, false, keyA), press(300, false, keyB), release(600, false, keyB),
          press(600, false, keyA)},
         {true, true, true}},
        {"forgotten held keys: the next press is deliberate", {press(100), forgetHeld, press(900)}, {true, true}},
        {"forgotten between a repeat's release and press: still a repeat",
         {press(100), release(600), forgetHeld, press(600)},
         {true, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(verdicts(c.events), c.deliberate) << c.name;
}

TEST(KeyPressHistory, KnowsWhichKeysAreDown)
{
    KeyPressHistory history;
    EXPECT_FALSE(history.isDown(keyA));
    history.press(keyA, 100, false);
    EXPECT_TRUE(history.isDown(keyA));
    EXPECT_FALSE(history.isDown(keyB));
    history.release(keyA, 600, true);
    EXPECT_TRUE(history.isDown(keyA)) << "half of a repeat";
    history.release(keyA, 700, false);
    EXPECT_FALSE(history.isDown(keyA));
    history.press(keyA, 800, false);
    history.forgetHeldKeys();
    EXPECT_FALSE(history.isDown(keyA));
}
