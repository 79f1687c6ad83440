#pragma once

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

// Start-up for every design test: the theme installed (fonts, accessibility,
// palette) and animations instant, so a hover or a new value shows at once.
class DesignTest : public ::testing::Test {
protected:
    // The double-click interval of the tests, in milliseconds.
    static constexpr int doubleClickIntervalMs = 60;

    static void SetUpTestSuite();
    void SetUp() override;
};

namespace DesignTestSupport {

// Shows `widget` (offscreen) at `size` or its size hint, lets layouts settle
// and renders it. The widget sits on the window background colour.
QImage render(QWidget* widget, QSize size = QSize());

// The colour `top` composed over the opaque `bottom`.
QColor over(const QColor& top, const QColor& bottom);

// Whether two colours match within `tolerance` per 0-255 channel.
bool near(const QColor& a, const QColor& b, int tolerance = 2);
// near() with the default tolerance, for EXPECT_PRED2 (which prints both).
inline bool sameColour(const QColor& a, const QColor& b)
{
    return near(a, b);
}

// Sends the pointer's enter or leave event to `widget`.
void enter(QWidget* widget);
void leave(QWidget* widget);

// Presses and releases `key` on `widget`, which gets keyboard focus first.
void pressKey(QWidget* widget, int key, const QString& text = QString());
// Presses and releases `key` on `widget` as it is (focus unchanged).
void sendKey(QWidget* widget, int key, const QString& text = QString());

// Presses and releases `key` with `modifiers` on `widget` as it is (Ctrl+R).
void sendKeyWith(QWidget* widget, int key, Qt::KeyboardModifiers modifiers);

// How the repeats of a held key reach the application.
enum class Repeats {
    // Each a release and a press with Qt's auto-repeat flag: what Qt makes of
    // X's repeat pairs on an idle machine.
    flagged,
    // Each a release and a press at one timestamp without the flag: what Qt
    // passes on when the press was not yet queued as it read the release (a
    // busy machine).
    unflagged,
    // Flagged and unflagged pairs in turn, as under a varying load.
    mixed,
};

// Holds `key` down: one press on `widget`, then `repeats` repeats (each a
// release and a press) arriving as `how` says, then the release. Every event
// after the press goes to whatever has the keyboard focus by then (`widget`
// while nothing has), so a sheet or view that appears under the held key
// gets the rest.
void holdKey(QWidget* widget, int key, int repeats, Repeats how = Repeats::flagged,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The parts of holdKey() on their own: the press (on `widget`), repeats while
// the key stays down, the release (these two to the focus widget).
void pressKeyDown(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void repeatKey(QWidget* widget, int key, int repeats, Repeats how, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void releaseKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Clicks the middle of `widget` with the left mouse button.
void click(QWidget* widget);
// Clicks `widget` at `position` (its own coordinates).
void clickAt(QWidget* widget, QPointF position);
// Double-clicks the middle of `widget` as Qt delivers it: press, release
// (a click), double-click, release.
void doubleClick(QWidget* widget);
// Moves the pointer over `widget` to `position` (mouse tracking on).
void moveTo(QWidget* widget, QPointF position);

// The text of the first label below `root` whose text starts with `start`;
// empty when there is none.
QString labelStartingWith(const QWidget* root, const QString& start);

// The action of `menu` titled `text`, or nullptr.
QAction* menuAction(const QWidget* menu, const QString& text);
// The titles of the actions of `menu` in order, a separator as "-".
QStringList menuTitles(const QWidget* menu);

} // namespace DesignTestSupport
