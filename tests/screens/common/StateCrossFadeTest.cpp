/*
 * Exercises StateCrossFade, a container that replaces its child either at once or while a picture
 * of the old child fades out over the new one. The fixture shows a frame in an active window with
 * a first view whose button presses are counted; each test then swaps children through setChild
 * and reads back the fade's state, area and opacity. A fade needs both a motion passed to setChild
 * and animations switched on, so tests that want one turn the switch on first. Replaced children
 * are deleted later, so tests watch them through QPointer and flush the queue themselves.
 */
#include "screens/common/StateCrossFade.h"

#include "DesignTestSupport.h"

#include "design/KVMotion.h"
#include "screens/common/ScreenKey.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace DesignTestSupport;

namespace {

void runDeferredDeletes()
{
    // A null receiver means the queued deletions of all objects. The event type has to be named,
    // as an ordinary processEvents() leaves deleteLater() requests pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// The frame of a screen with states: each state a view with a default button
// bound to Return.
class StateCrossFadeTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        window = std::make_unique<QMainWindow>();
        frame = new StateCrossFade;
        window->setCentralWidget(frame);
        frame->setChild(view("Scan", idlePresses));
        render(window.get(), QSize(400, 300));
        QApplication::setActiveWindow(window.get());
        // With the focus on the window and not on a button, Return tests the view's own default
        // key.
        window->setFocus();
    }

    // The switch is static and outlives the fixture, so it is put back even when a test stops at a
    // failed ASSERT.
    void TearDown() override { KVMotion::setAnimationsEnabled(false); }

    // The click handler keeps a reference to `presses`, so the counter must outlive any click on
    // the button.
    QWidget* view(const QString& title, int& presses)
    {
        auto* widget = new QWidget;
        auto* column = new QVBoxLayout(widget);
        auto* button = new QPushButton(title);
        column->addWidget(button);
        column->addWidget(new QLabel(title + " state"));
        QObject::connect(button, &QPushButton::clicked, [&presses] { ++presses; });
        ScreenKey::defaultAction(button, widget);
        return widget;
    }

    std::unique_ptr<QMainWindow> window;
    // Owned by the window as its central widget.
    StateCrossFade* frame = nullptr;
    int idlePresses = 0;
    int resultsPresses = 0;
};

TEST_F(StateCrossFadeTest, WithAnimationsOffTheNewChildShowsAtOnceAndTheOldGoes)
{
    QPointer<QWidget> old = frame->child();
    QWidget* results = view("Clean", resultsPresses);
    // A motion is passed on purpose: with animations off it must make no difference.
    frame->setChild(results, KVMotion::state);
    EXPECT_EQ(frame->child(), results);
    EXPECT_TRUE(results->isVisible());
    EXPECT_EQ(results->geometry(), frame->rect());
    EXPECT_FALSE(frame->isFading());
    ASSERT_FALSE(old.isNull()) << "removed later, not inside the change";
    EXPECT_FALSE(old->isVisible());
    runDeferredDeletes();
    EXPECT_TRUE(old.isNull());
}

TEST_F(StateCrossFadeTest, DuringTheFadeOnlyTheNewChildIsLive)
{
    KVMotion::setAnimationsEnabled(true);
    QPointer<QWidget> old = frame->child();
    QWidget* results = view("Clean", resultsPresses);
    frame->setChild(results, KVMotion::state);
    ASSERT_TRUE(frame->isFading()) << "the old state's picture fades out";
    // No events have run since the change, so the picture is still fully opaque.
    EXPECT_DOUBLE_EQ(frame->fadingOpacity(), 1.0);
    EXPECT_FALSE(old->isVisible()) << "the old child takes no input from the start";
    EXPECT_TRUE(results->isVisible());

    sendKey(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Return);
    EXPECT_EQ(idlePresses, 0);
    EXPECT_EQ(resultsPresses, 1) << "one live default key, not two (which would fire neither)";

    // Clicks go through the picture to the new child.
    QWidget* hit =
        window->childAt(window->mapFromGlobal(results->findChild<QPushButton*>()->mapToGlobal(QPoint(4, 4))));
    // childAt() passes over widgets that are transparent to the mouse, so finding the button shows
    // that the picture above it takes no clicks.
    EXPECT_EQ(hit, results->findChild<QPushButton*>());
}

// A figure that grew just before the change (its layout still queued) is
// pictured whole, as its view would show it laid out.
TEST_F(StateCrossFadeTest, TheOldChildIsPicturedLaidOutForItsLastValues)
{
    const auto makeView = [](const QString& text) {
        auto* widget = new QWidget;
        auto* column = new QVBoxLayout(widget);
        auto* card = new QWidget;
        auto* row = new QHBoxLayout(card);
        auto* figure = new QLabel(text);
        // The same margins inside a window and as a window of its own.
        column->setContentsMargins(4, 4, 4, 4);
        row->setContentsMargins(4, 4, 4, 4);
        row->addWidget(figure);
        row->addStretch(1);
        column->addWidget(card);
        column->addStretch(1);
        return std::pair{widget, figure};
    };
    const QString grown = QStringLiteral("6 of 6 items, every one of them moved");
    auto [running, figure] = makeView(QStringLiteral("0%"));
    frame->setChild(running);
    render(window.get(), QSize(400, 300));
    const QSize size = running->size();

    KVMotion::setAnimationsEnabled(true);
    // setText() only queues a new layout, and no events run before the change. The label still has
    // the width of "0%", so a picture taken without laying out first would cut the longer text
    // off.
    figure->setText(grown);
    int presses = 0;
    frame->setChild(view("Done", presses), KVMotion::state);
    ASSERT_TRUE(frame->isFading());
    ASSERT_EQ(frame->fadingArea(), QRect(QPoint(), size));
    // At the start of the fade the picture covers the new child whole.
    const QImage pictured = frame->grab().toImage();

    KVMotion::setAnimationsEnabled(false);
    // The reference is a second view built with the long text from the start and rendered at the
    // size the old child had.
    QWidget* settled = makeView(grown).first;
    const QImage expected = render(settled, size);
    delete settled;
    // QImage compares unequal when the formats differ, even with the same pixels, hence the
    // conversion.
    EXPECT_EQ(pictured.convertToFormat(expected.format()), expected);
}

TEST_F(StateCrossFadeTest, AnInstantChangeEndsARunningFade)
{
    KVMotion::setAnimationsEnabled(true);
    frame->setChild(view("Clean", resultsPresses), KVMotion::state);
    ASSERT_TRUE(frame->isFading());
    QWidget* last = new QLabel("done");
    // No motion is given, so this change is instant although animations are on.
    frame->setChild(last);
    EXPECT_FALSE(frame->isFading());
    EXPECT_EQ(frame->fadingOpacity(), 0.0);
    EXPECT_TRUE(last->isVisible());
}

TEST_F(StateCrossFadeTest, AViewMayAskForTheNextStateFromItsOwnClickHandler)
{
    KVMotion::setAnimationsEnabled(true);
    auto* idle = new QWidget;
    auto* scan = new QPushButton("Scan", idle);
    QObject::connect(scan, &QPushButton::clicked,
                     [this] { frame->setChild(view("Clean", resultsPresses), KVMotion::state); });
    frame->setChild(idle);
    QPointer<QPushButton> guard = scan;
    click(scan);
    // The button was still emitting clicked() when its view was replaced; deleting it inside
    // setChild would have returned into a destroyed object.
    ASSERT_FALSE(guard.isNull());
    runDeferredDeletes();
    EXPECT_TRUE(guard.isNull());
    EXPECT_NE(frame->child(), idle);
}

TEST_F(StateCrossFadeTest, SizeHintsAreTheChilds)
{
    auto* label = new QLabel("A state with a long line of text");
    frame->setChild(label);
    EXPECT_EQ(frame->sizeHint(), label->sizeHint());
    // A null child empties the frame, which then asks for no room.
    frame->setChild(nullptr);
    EXPECT_EQ(frame->child(), nullptr);
    EXPECT_EQ(frame->sizeHint(), QSize(0, 0));
}

// A frame in a scrolling area, as the Cleanup screen holds it: the old child
// is many screens tall, and only the part on screen is pictured, wherever the
// area is scrolled to.
TEST_F(StateCrossFadeTest, OnlyTheVisiblePartOfALongViewIsPictured)
{
    KVMotion::setAnimationsEnabled(true);
    auto area = std::make_unique<QScrollArea>();
    area->setFrameShape(QFrame::NoFrame);
    // The area stretches the frame to the viewport but never below its minimum height, so a tall
    // child makes it scroll.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* longFrame = new StateCrossFade;
    area->setWidget(longFrame);
    render(area.get(), QSize(400, 300));
    // Measured before a tall child can bring up the vertical scroll bar; cutting to the frame's
    // size below takes off any width the bar uses.
    const QSize viewport = area->viewport()->size();

    struct Case {
        const char* name;
        int viewHeight;
        int scrolledTo;
    };
    for (const Case& c : {Case{"short view", 120, 0}, Case{"long view at the top", 100'000, 0},
                          Case{"long view scrolled into the middle", 100'000, 50'000}}) {
        auto* old = new QWidget;
        old->setMinimumHeight(c.viewHeight);
        longFrame->setChild(old);
        // The new minimum height must reach the scroll bar's range first, or setValue(50'000)
        // would be clamped to the old maximum.
        QApplication::processEvents();
        area->verticalScrollBar()->setValue(c.scrolledTo);
        QApplication::processEvents();
        // The visible strip in the frame's coordinates: scrolled to 50,000 it starts at y = 50,000
        // and is no taller than the viewport, out of 100,000 rows.
        const QRect onScreen = QRect(QPoint(0, area->verticalScrollBar()->value()), viewport)
                                   .intersected(QRect(QPoint(), longFrame->size()));

        longFrame->setChild(new QLabel("next"), KVMotion::state);
        ASSERT_TRUE(longFrame->isFading()) << c.name;
        EXPECT_EQ(longFrame->fadingArea(), onScreen) << c.name;
        EXPECT_EQ(longFrame->fadingPictureSize(), onScreen.size()) << c.name;
        EXPECT_LE(longFrame->fadingPictureSize().height(), viewport.height()) << c.name;
        // Ends the fade at once, so the next case starts from an empty frame.
        longFrame->setChild(nullptr);
    }
}

TEST_F(StateCrossFadeTest, AnOldChildOutOfSightChangesAtOnce)
{
    KVMotion::setAnimationsEnabled(true);
    auto area = std::make_unique<QScrollArea>();
    area->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* spacer = new QWidget;
    // 2000 pixels in an area 300 high push the frame below the visible part, as the area is never
    // scrolled.
    spacer->setFixedHeight(2000);
    column->addWidget(spacer);
    auto* lowFrame = new StateCrossFade;
    lowFrame->setChild(new QLabel("old"));
    column->addWidget(lowFrame);
    area->setWidget(content);
    render(area.get(), QSize(400, 300));
    lowFrame->setChild(new QLabel("new"), KVMotion::state);
    EXPECT_FALSE(lowFrame->isFading()) << "nothing of the old child was on screen";
}
