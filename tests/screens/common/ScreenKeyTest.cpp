/*
 * Checks that a screen's keys press its buttons only while they can be used. The fixture stacks
 * two views in one window, each with its own Return key, and sends keys to whatever has the focus;
 * the views count the clicks that result. Switching the shown view, hiding or disabling a button,
 * deleting it, or putting a sheet over the screen changes which key is live. The window must be
 * rendered and active before keys are sent.
 */
#include "screens/common/ScreenKey.h"

#include "DesignTestSupport.h"

#include "design/KVSheetActions.h"
#include "design/KVSheetPresenter.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace DesignTestSupport;

namespace {

// A view with one button that counts its clicks.
struct CountingView {
    // Has no parent at first; adding it to the stack in SetUp hands it over.
    QWidget* view = new QWidget;
    QPushButton* button;
    int presses = 0;

    explicit CountingView(const QString& title)
    {
        auto* column = new QVBoxLayout(view);
        button = new QPushButton(title);
        column->addWidget(button);
        // The slot holds `this`, so a CountingView must stay where it was built and not be copied
        // or moved.
        QObject::connect(button, &QPushButton::clicked, [this] { ++presses; });
    }
};

} // namespace

// A main window whose central widget is a stack of two views (two states of
// one screen), each with its own Return key.
class ScreenKeyTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        window = std::make_unique<QMainWindow>();
        stack = new QStackedWidget;
        stack->addWidget(idle.view);
        stack->addWidget(results.view);
        window->setCentralWidget(stack);
        // Both views claim Return in the same window. This works only because a key is live just
        // while its view is shown; two live ones would be ambiguous and press neither button.
        ScreenKey::defaultAction(idle.button, idle.view);
        ScreenKey::defaultAction(results.button, results.view);
        render(window.get(), QSize(400, 300));
        QApplication::setActiveWindow(window.get());
        window->setFocus();
    }

    // Falls back to the window, so a key still has a receiver when no widget has the focus.
    QWidget* focus() const { return QApplication::focusWidget() ? QApplication::focusWidget() : window.get(); }

    std::unique_ptr<QMainWindow> window;
    QStackedWidget* stack = nullptr;
    CountingView idle{"Scan"};
    CountingView results{"Clean"};
};

TEST_F(ScreenKeyTest, ReturnPressesTheShownViewsButtonOnly)
{
    sendKey(focus(), Qt::Key_Return);
    EXPECT_EQ(idle.presses, 1);
    EXPECT_EQ(results.presses, 0);

    stack->setCurrentWidget(results.view);
    sendKey(focus(), Qt::Key_Return);
    // Enter on the keypad is a different key from Return, and the default action answers to both:
    // two keys, two presses.
    sendKey(focus(), Qt::Key_Enter);
    EXPECT_EQ(idle.presses, 1) << "a hidden view's key is not live";
    EXPECT_EQ(results.presses, 2) << "one live key: not ambiguous";
}

TEST_F(ScreenKeyTest, HoldingTheKeyPressesOnce)
{
    holdKey(focus(), Qt::Key_Return, 4);
    EXPECT_EQ(idle.presses, 1);
}

TEST_F(ScreenKeyTest, AHiddenOrDisabledButtonIsNotPressed)
{
    struct Case {
        const char* name;
        bool visible;
        bool enabled;
        int presses;
    };
    for (const Case& c : {Case{"shown and enabled", true, true, 1}, Case{"hidden", false, true, 0},
                          Case{"disabled", true, false, 0}, Case{"hidden and disabled", false, false, 0}}) {
        // The counter starts afresh for each case; visibility and enabling are both set each time,
        // so nothing carries over from the case before.
        idle.presses = 0;
        idle.button->setVisible(c.visible);
        idle.button->setEnabled(c.enabled);
        sendKey(focus(), Qt::Key_Return);
        EXPECT_EQ(idle.presses, c.presses) << c.name;
    }
}

TEST_F(ScreenKeyTest, AKeyOfAViewThatIsGoneDoesNothing)
{
    auto* extra = new QWidget;
    auto* button = new QPushButton("Refresh", extra);
    int presses = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++presses; });
    ScreenKey* key = ScreenKey::refresh(button, extra);
    EXPECT_EQ(key->keys(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_R)});
    stack->addWidget(extra);
    stack->setCurrentWidget(extra);
    sendKeyWith(focus(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(presses, 1);
    // The key outlives its button, so it has to notice the deletion: press() reports false instead
    // of reaching for a button that is gone.
    delete button;
    EXPECT_FALSE(key->press()) << "the button is gone";
    sendKeyWith(focus(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(presses, 1);
}

TEST_F(ScreenKeyTest, ASheetKeepsReturnAndEscapeAndBlocksTheScreensKeys)
{
    // The results view inside a sheet presenter, as a screen with a
    // confirmation sheet holds it.
    auto* screen = new QWidget;
    auto* column = new QVBoxLayout(screen);
    auto* clean = new QPushButton("Clean");
    auto* cancelScan = new QPushButton("Cancel");
    auto* again = new QPushButton("Scan again");
    column->addWidget(clean);
    column->addWidget(cancelScan);
    column->addWidget(again);
    int cleans = 0, cancels = 0, scans = 0, confirms = 0;
    QObject::connect(clean, &QPushButton::clicked, [&] { ++cleans; });
    QObject::connect(cancelScan, &QPushButton::clicked, [&] { ++cancels; });
    QObject::connect(again, &QPushButton::clicked, [&] { ++scans; });
    ScreenKey::defaultAction(clean, screen);
    ScreenKey::cancel(cancelScan, screen);
    ScreenKey::refresh(again, screen);
    // The item's value is not used; having one is what brings up the sheet. The keys were tied to
    // `screen`, which now sits under the presenter.
    auto* presenter = new KVSheetPresenter<int>(screen, [&](int) {
        auto* sheet = new QWidget;
        auto* confirm = new QPushButton("Confirm", sheet);
        KVSheetActions::setDefaultButton(confirm);
        QObject::connect(confirm, &QPushButton::clicked, [&] { ++confirms; });
        return sheet;
    });
    stack->addWidget(presenter);
    stack->setCurrentWidget(presenter);

    presenter->setItem(1);
    sendKey(focus(), Qt::Key_Return);
    sendKey(focus(), Qt::Key_Escape);
    sendKeyWith(focus(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(confirms, 1) << "Return is the sheet's";
    // Counts cannot be negative, so a sum of 0 proves that all three are 0.
    EXPECT_EQ(cleans + cancels + scans, 0) << "nothing under the sheet is pressed";

    // Without an item the sheet goes, and the same three keys must reach the screen's buttons
    // again, once each.
    presenter->setItem(std::nullopt);
    sendKey(focus(), Qt::Key_Return);
    sendKey(focus(), Qt::Key_Escape);
    sendKeyWith(focus(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(cleans, 1);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(scans, 1);
}
