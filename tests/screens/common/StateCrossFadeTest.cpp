#include "screens/common/StateCrossFade.h"

#include "DesignTestSupport.h"

#include "design/KVMotion.h"
#include "screens/common/ScreenKey.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DesignTestSupport;

namespace {

void runDeferredDeletes()
{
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
        window->setFocus();
    }

    void TearDown() override { KVMotion::setAnimationsEnabled(false); }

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
    StateCrossFade* frame = nullptr;
    int idlePresses = 0;
    int resultsPresses = 0;
};

TEST_F(StateCrossFadeTest, WithAnimationsOffTheNewChildShowsAtOnceAndTheOldGoes)
{
    QPointer<QWidget> old = frame->child();
    QWidget* results = view("Clean", resultsPresses);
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
    EXPECT_DOUBLE_EQ(frame->fadingOpacity(), 1.0);
    EXPECT_FALSE(old->isVisible()) << "the old child takes no input from the start";
    EXPECT_TRUE(results->isVisible());

    sendKey(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Return);
    EXPECT_EQ(idlePresses, 0);
    EXPECT_EQ(resultsPresses, 1) << "one live default key, not two (which would fire neither)";

    // Clicks go through the picture to the new child.
    QWidget* hit = window->childAt(window->mapFromGlobal(results->findChild<QPushButton*>()->mapToGlobal(QPoint(4, 4))));
    EXPECT_EQ(hit, results->findChild<QPushButton*>());
}

TEST_F(StateCrossFadeTest, AnInstantChangeEndsARunningFade)
{
    KVMotion::setAnimationsEnabled(true);
    frame->setChild(view("Clean", resultsPresses), KVMotion::state);
    ASSERT_TRUE(frame->isFading());
    QWidget* last = new QLabel("done");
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
    QObject::connect(scan, &QPushButton::clicked, [this] {
        frame->setChild(view("Clean", resultsPresses), KVMotion::state);
    });
    frame->setChild(idle);
    QPointer<QPushButton> guard = scan;
    click(scan);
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
    frame->setChild(nullptr);
    EXPECT_EQ(frame->child(), nullptr);
    EXPECT_EQ(frame->sizeHint(), QSize(0, 0));
}
