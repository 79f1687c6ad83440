/*
 * Sets up the design tests and gives them helpers that render widgets, send them input events and
 * read their colours, labels and menus. Input events are built on the stack and go through
 * QApplication::sendEvent, so the widget's handlers have run when a helper returns; work they post
 * still waits for the event loop, which only render() runs here. Key helpers all end in deliver(),
 * with timestamps from one clock shared by the whole program. Mouse helpers build on clickAt(),
 * and holdKey() joins the three steps that tests can also call singly.
 */
#include "DesignTestSupport.h"

#include "design/DeliberateKeys.h"
#include "design/KVColor.h"
#include "design/KVMotion.h"
#include "design/KVTheme.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QStyleHints>

#include <ostream>

void DesignTest::SetUpTestSuite()
{
    // A failed ASSERT returns at once, so neither the key filter nor the interval below is set
    // without the theme.
    ASSERT_TRUE(KVTheme::install()) << "the embedded fonts did not load";
    // Keys act on deliberate presses only, as in the application.
    DeliberateKeys::install();
    // A single click on a list row that opens on a double click waits out
    // this interval before it acts: kept short so that tests run quickly.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(doubleClickIntervalMs);
}

void DesignTest::SetUp()
{
    // Set again before each test, so one that turns animations on does not affect the next.
    KVMotion::setAnimationsEnabled(false);
    // No key is held over from an earlier test.
    DeliberateKeys::forgetHeldKeys();
}

namespace DesignTestSupport {

QImage render(QWidget* widget, QSize size)
{
    // Polishing and activating the layout come before the size hint is read, as both can change
    // it.
    widget->ensurePolished();
    if (widget->layout())
        widget->layout()->activate();
    // QSize is invalid if either side is negative, so QSize(200, -1) also falls back to the size
    // hint for both sides.
    if (!size.isValid()) {
        size = widget->sizeHint();
        if (widget->hasHeightForWidth())
            size.setHeight(widget->heightForWidth(size.width()));
    }
    widget->resize(size);
    // Away from the pointer, so that showing the window sends no enter event.
    if (widget->isWindow())
        widget->move(3000, 3000);
    widget->show();
    QApplication::processEvents();
    // Showing and resizing can leave the layout with new work, so it is activated again and the
    // resulting events are run before painting.
    if (widget->layout())
        widget->layout()->activate();
    QApplication::processEvents();
    // The widget's own painting over the window background, as it is seen
    // inside a screen.
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(KVColor::background);
    // DrawChildren without DrawWindowBackground keeps the widget from painting its own window
    // background over the fill.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QColor over(const QColor& top, const QColor& bottom)
{
    // Weighs each channel by the alpha of `top`: black at alpha 0.25 over white gives 0 * 0.25 + 1
    // * 0.75 = 0.75, a light grey. The result is opaque, since setRgbF defaults alpha to 1.
    const double a = top.alphaF();
    auto channel = [a](double t, double b) { return t * a + b * (1.0 - a); };
    QColor result;
    result.setRgbF(static_cast<float>(channel(top.redF(), bottom.redF())),
                   static_cast<float>(channel(top.greenF(), bottom.greenF())),
                   static_cast<float>(channel(top.blueF(), bottom.blueF())));
    return result;
}

bool near(const QColor& a, const QColor& b, int tolerance)
{
    // The limit is inclusive and holds for each channel alone: with tolerance 2, a red of 100
    // matches 102 but not 103. Alpha counts too, so a translucent colour does not match its opaque
    // twin.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

void enter(QWidget* widget)
{
    // QRectF keeps the half pixel: the middle of a widget 5 wide is 2.5, where QRect would give 2.
    const QPointF middle = QRectF(widget->rect()).center();
    QEnterEvent event(middle, widget->mapToGlobal(middle), widget->mapToGlobal(middle));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

namespace {

// Key events get increasing timestamps, as the window system stamps them
// (0 would mean "unknown").
ulong nextTimestamp()
{
    // Static, so time runs on from one test to the next: the first event gets 100033, the second
    // 100066.
    static ulong clock = 100000;
    return clock += 33;
}

QWidget* focusedOr(QWidget* widget)
{
    // Asked anew for each event, because the handler of the one before may have moved the focus.
    return QApplication::focusWidget() ? QApplication::focusWidget() : widget;
}

void deliver(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat,
             ulong timestamp, const QString& text = QString())
{
    QKeyEvent event(type, key, modifiers, text, autoRepeat);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(target, &event);
}

} // namespace

void pressKey(QWidget* widget, int key, const QString& text)
{
    // The key is then sent straight to `widget`, so it arrives there even if the focus could not
    // be taken.
    widget->setFocus(Qt::TabFocusReason);
    sendKey(widget, key, text);
}

void sendKey(QWidget* widget, int key, const QString& text)
{
    deliver(widget, QEvent::KeyPress, key, Qt::NoModifier, false, nextTimestamp(), text);
    deliver(widget, QEvent::KeyRelease, key, Qt::NoModifier, false, nextTimestamp(), text);
}

void sendKeyWith(QWidget* widget, int key, Qt::KeyboardModifiers modifiers)
{
    deliver(widget, QEvent::KeyPress, key, modifiers, false, nextTimestamp());
    deliver(widget, QEvent::KeyRelease, key, modifiers, false, nextTimestamp());
}

void pressKeyDown(QWidget* widget, int key, Qt::KeyboardModifiers modifiers)
{
    deliver(widget, QEvent::KeyPress, key, modifiers, false, nextTimestamp());
}

void repeatKey(QWidget* widget, int key, int repeats, Repeats how, Qt::KeyboardModifiers modifiers)
{
    for (int i = 0; i < repeats; ++i) {
        // With `mixed`, even turns carry the flag: three repeats go flagged, unflagged, flagged.
        // Both halves of a pair share the flag as well as the timestamp.
        const bool flagged = how == Repeats::flagged || (how == Repeats::mixed && i % 2 == 0);
        // X sends the two halves of a repeat with one timestamp.
        const ulong timestamp = nextTimestamp();
        deliver(focusedOr(widget), QEvent::KeyRelease, key, modifiers, flagged, timestamp);
        deliver(focusedOr(widget), QEvent::KeyPress, key, modifiers, flagged, timestamp);
    }
}

void releaseKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers)
{
    deliver(focusedOr(widget), QEvent::KeyRelease, key, modifiers, false, nextTimestamp());
}

void holdKey(QWidget* widget, int key, int repeats, Repeats how, Qt::KeyboardModifiers modifiers)
{
    // Two repeats make six events: the press, two release and press pairs, and the final release,
    // which is never flagged as a repeat.
    pressKeyDown(widget, key, modifiers);
    repeatKey(widget, key, repeats, how, modifiers);
    releaseKey(widget, key, modifiers);
}

void click(QWidget* widget)
{
    clickAt(widget, QRectF(widget->rect()).center());
}

void clickAt(QWidget* widget, QPointF position)
{
    const QPointF global = widget->mapToGlobal(position);
    // The last button argument is the state after the event: left is down after the press, and
    // nothing is down after the release.
    QMouseEvent press(QEvent::MouseButtonPress, position, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, position, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void doubleClick(QWidget* widget)
{
    const QPointF position = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(position);
    // The first click runs in full before the double-click event, so `widget` has to outlive
    // whatever that click sets off.
    clickAt(widget, position);
    QMouseEvent twice(QEvent::MouseButtonDblClick, position, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &twice);
    QMouseEvent release(QEvent::MouseButtonRelease, position, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void moveTo(QWidget* widget, QPointF position)
{
    // No button is held, so the widget sees a hover and not a drag.
    QMouseEvent event(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

QAction* menuAction(const QWidget* menu, const QString& text)
{
    // The match is exact and the first one wins; a mnemonic's "&" is part of the text and has to
    // be given in `text`.
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

QString labelStartingWith(const QWidget* root, const QString& start)
{
    // Searches all levels below `root`, hidden labels included, but not `root` itself.
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (label->text().startsWith(start))
            return label->text();
    }
    return QString();
}

QStringList menuTitles(const QWidget* menu)
{
    QStringList titles;
    for (const QAction* action : menu->actions())
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return titles;
}

} // namespace DesignTestSupport
