/*
 * Drives the rule that tells a single click from a double click with plain calls, without widgets.
 * A press followed by a release on the same target either clicks at once or, where the target
 * opens, leaves a click waiting. The waiting click then ends in one of three ways: a second press
 * on the target uses it up, it is dropped, or it acts through the callback when something else
 * happens or the interval runs out. Clicks that act at once are reported by the return value of
 * release, not by the callback.
 */
#include "screens/common/RowClickRule.h"

#include "EventLoop.h"

#include <gtest/gtest.h>

using Release = RowClickRule::Release;

namespace {

// Counts how often the callback ran for a waiting click. The callback holds the address of this
// object, so a Clicks must stay where it was made and not be copied.
struct Clicks {
    int due = 0;
    RowClickRule rule{[this] { ++due; }};
};

} // namespace

TEST(RowClickRule, AClickOnATargetThatDoesNotOpenActsAtOnce)
{
    Clicks clicks;
    clicks.rule.press();
    EXPECT_EQ(clicks.rule.release(true, false), Release::click);
    EXPECT_FALSE(clicks.rule.hasWaitingClick());

    clicks.rule.press();
    EXPECT_EQ(clicks.rule.release(false, false), Release::nothing) << "released away from the press";
    EXPECT_EQ(clicks.rule.release(true, false), Release::nothing) << "a release without a press";

    // Where nothing opens, a double click is two clicks.
    clicks.rule.press();
    EXPECT_EQ(clicks.rule.release(true, false), Release::click);
    // With no click waiting the second press opens nothing and counts as an ordinary press, which
    // is why the next release is a click.
    EXPECT_FALSE(clicks.rule.secondPress(true));
    EXPECT_EQ(clicks.rule.release(true, false), Release::click);
    // Both clicks were returned by release, so the callback must not have reported them again.
    EXPECT_EQ(clicks.due, 0);
}

TEST(RowClickRule, ADoubleClickOnATargetThatOpensOpensItAndNothingElse)
{
    Clicks clicks;
    clicks.rule.press();
    EXPECT_EQ(clicks.rule.release(true, true), Release::waitForSecond);
    EXPECT_TRUE(clicks.rule.hasWaitingClick());
    EXPECT_TRUE(clicks.rule.secondPress(true));
    EXPECT_FALSE(clicks.rule.hasWaitingClick());
    // The second press already opened the target. A click here would make one double click do two
    // things.
    EXPECT_EQ(clicks.rule.release(true, true), Release::nothing) << "the release that ends the double click";
    EXPECT_EQ(clicks.due, 0) << "the first click never acted";

    // The next click is a click again.
    clicks.rule.press();
    EXPECT_EQ(clicks.rule.release(true, false), Release::click);
}

// The single click that waits acts when anything else comes first, once.
TEST(RowClickRule, AWaitingClickActsOnceWhenSomethingElseComesFirst)
{
    struct Case {
        const char* name;
        std::function<void(RowClickRule&)> next;
        // How often the waiting click is expected to have acted after the step: 0 where it is
        // dropped.
        int due;
    };
    const Case cases[] = {
        {"another press", [](RowClickRule& rule) { rule.press(); }, 1},
        {"a second press elsewhere", [](RowClickRule& rule) { EXPECT_FALSE(rule.secondPress(false)); }, 1},
        {"a key", [](RowClickRule& rule) { rule.actOnWaitingClick(); }, 1},
        {"a key, twice",
         [](RowClickRule& rule) {
             rule.actOnWaitingClick();
             // The first call used the click up, so this one finds nothing and the count stays at
             // 1.
             rule.actOnWaitingClick();
         },
         1},
        {"its target gone", [](RowClickRule& rule) { rule.dropWaitingClick(); }, 0},
    };
    for (const Case& each : cases) {
        Clicks clicks;
        clicks.rule.press();
        ASSERT_EQ(clicks.rule.release(true, true), Release::waitForSecond) << each.name;
        each.next(clicks.rule);
        EXPECT_EQ(clicks.due, each.due) << each.name;
        EXPECT_FALSE(clicks.rule.hasWaitingClick()) << each.name;
    }
}

TEST(RowClickRule, AWaitingClickActsOnceTheIntervalHasPassed)
{
    Clicks clicks;
    clicks.rule.press();
    ASSERT_EQ(clicks.rule.release(true, true), Release::waitForSecond);
    EXPECT_EQ(clicks.due, 0);
    // No further call is made on the rule; the waiting click has to act by itself while the event
    // loop runs.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return clicks.due > 0; }));
    EXPECT_EQ(clicks.due, 1);
    EXPECT_FALSE(clicks.rule.hasWaitingClick());
    // A second press after that is the press of a new click.
    EXPECT_FALSE(clicks.rule.secondPress(true));
    EXPECT_EQ(clicks.rule.release(true, false), Release::click);
    // Still 1: the second click came back from release, not through the callback.
    EXPECT_EQ(clicks.due, 1);
}
