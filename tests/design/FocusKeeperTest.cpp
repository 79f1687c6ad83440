// The focus kept in a screen while the screen changes under it: a control
// that goes (hidden, disabled, deleted) gives the focus to the screen's place,
// never to the window's next stop (a stand-in tab bar here) nor to nothing;
// a focus the user moves away stays where it went.
#include "DesignTestSupport.h"

#include "design/FocusKeeper.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

using namespace DesignTestSupport;

namespace {

QWidget* focused()
{
    return QApplication::focusWidget();
}

// A window of a tab bar above a screen of three buttons; the screen's places
// are `list` (the list stand-in) and then `primary`.
class FocusKeeperTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        auto* column = new QVBoxLayout(&window);
        tabBar = new QPushButton("Overview");
        screen = new QWidget;
        auto* screenColumn = new QVBoxLayout(screen);
        for (QPushButton** button : {&list, &primary, &other}) {
            *button = new QPushButton;
            screenColumn->addWidget(*button);
        }
        list->setText("List");
        primary->setText("Primary");
        other->setText("Other");
        column->addWidget(tabBar);
        column->addWidget(screen);
        keeper = new FocusKeeper(screen, [this] { return QList<QWidget*>{list, primary}; });
        render(&window, QSize(300, 200));
        QApplication::setActiveWindow(&window);
    }

    // Lets the keeper look once the turn of the event loop is over.
    static void settle() { QApplication::processEvents(); }

    QWidget window;
    QPushButton* tabBar = nullptr;
    QWidget* screen = nullptr;
    QPushButton* list = nullptr;
    QPushButton* primary = nullptr;
    QPushButton* other = nullptr;
    FocusKeeper* keeper = nullptr;
};

} // namespace

TEST_F(FocusKeeperTest, AControlThatGoesGivesTheFocusToTheScreensPlace)
{
    struct Case {
        const char* name;
        std::function<void(QPushButton*)> loseIt;
    };
    const Case cases[] = {
        {"hidden", [](QPushButton* button) { button->hide(); }},
        {"disabled", [](QPushButton* button) { button->setEnabled(false); }},
        {"deleted", [](QPushButton* button) { delete button; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        other->setFocus(Qt::TabFocusReason);
        QPushButton* lost = std::exchange(other, nullptr);
        c.loseIt(lost);
        settle();
        EXPECT_EQ(focused(), list);
        if (!other) {
            other = new QPushButton("Other");
            screen->layout()->addWidget(other);
            other->show();
        }
        other->show();
        other->setEnabled(true);
    }
    // The list goes too: the next place.
    list->setFocus(Qt::TabFocusReason);
    list->hide();
    settle();
    EXPECT_EQ(focused(), primary);
}

TEST_F(FocusKeeperTest, AFocusTheUserMovesAwayOrTheCodePlacesStays)
{
    other->setFocus(Qt::TabFocusReason);
    tabBar->setFocus(Qt::BacktabFocusReason);
    settle();
    EXPECT_EQ(focused(), tabBar) << "the user went to the tab bar";

    other->setFocus(Qt::TabFocusReason);
    other->hide();
    primary->setFocus(Qt::OtherFocusReason);
    settle();
    EXPECT_EQ(focused(), primary) << "the code that hid the control placed the focus";
}

TEST_F(FocusKeeperTest, WithNoPlaceTheScreenHoldsTheFocusUntilOneComes)
{
    primary->hide();
    list->hide();
    other->setFocus(Qt::TabFocusReason);
    other->hide();
    settle();
    EXPECT_EQ(focused(), screen) << "neither the tab bar nor nothing";
    primary->show();
    keeper->restore();
    EXPECT_EQ(focused(), primary);
}

TEST_F(FocusKeeperTest, KeepThroughPlacesTheFocusAtOnce)
{
    other->setFocus(Qt::TabFocusReason);
    keeper->keepThrough([this] { other->hide(); });
    EXPECT_EQ(focused(), list);

    // A focus outside the screen is not the keeper's.
    tabBar->setFocus(Qt::TabFocusReason);
    keeper->keepThrough([this] { list->hide(); });
    EXPECT_EQ(focused(), tabBar);
}
