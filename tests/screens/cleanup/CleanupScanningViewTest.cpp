/*
 * Puts a scanning view in a real window, hands it scan reports made by hand and reads back its
 * labels, figures, cards, grids, keys and accessible tree. No scan runs: the view starts from the
 * view model's starting report, and later reports go in through setProgress. The view answers
 * through its cancelRequested signal, which the fixture counts. Checks that depend on layout first
 * run the event loop after a resize or a new text.
 */
#include "screens/cleanup/CleanupScanningView.h"

#include "AccessibleTree.h"
#include "DesignTestSupport.h"
#include "EventLoop.h"

#include "design/KVColor.h"
#include "design/KVElidedLabel.h"
#include "design/KVMetricBlock.h"
#include "design/KVNumericText.h"
#include "design/KVProgressBar.h"
#include "design/KVStatusPill.h"
#include "engine/scan/ScanReporting.h"
#include "screens/common/ColumnGrid.h"
#include "screens/cleanup/CleaningViewModel.h"
#include "screens/cleanup/CleanupCategoryCard.h"

#include <QAccessible>
#include <QLocale>
#include <QApplication>
#include <QMainWindow>
#include <QPushButton>

using namespace DesignTestSupport;

// Holds the window, the view inside it and the number of cancel requests so far. GoogleTest builds
// a new fixture for each test, so the count starts at 0 every time.
class CleanupScanningViewTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        // The size texts compared below, such as "2.5 GB", are in US English; TearDown puts the C
        // locale back.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        window = std::make_unique<QMainWindow>();
        view = new CleanupScanningView(CleaningViewModel::startingProgress(), FilePath("/home/ann"));
        // The connection lives as long as the view, and the view goes with the window, a member of
        // this same fixture, so the captured pointer stays good for the signal's whole life.
        QObject::connect(view, &CleanupScanningView::cancelRequested, [this] { ++cancels; });
        // From here the window owns the view, which is why the fixture keeps a plain pointer and
        // does not delete it.
        window->setCentralWidget(view);
        // 712 is a width for which the column rules give three figures and two cards abreast, the
        // state ColumnsFollowTheWidth starts from.
        render(window.get(), QSize(712, 800));
        // Key events are sent to the widget that has the focus, and a widget can hold it only in
        // the active window.
        QApplication::setActiveWindow(window.get());
        window->setFocus();
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // The card of `category`; fails the test when there is none.
    CleanupCategoryCard* cardOf(CleanCategory category) const
    {
        for (CleanupCategoryCard* each : view->cards()) {
            if (each->category() == category)
                return each;
        }
        // ADD_FAILURE records the failure without returning, so it can stand in a function with a
        // result; the ASSERT macros need a void one.
        ADD_FAILURE() << "no card for " << category;
        return nullptr;
    }
    // Gives an empty text when the card is not there, so the comparison in the test fails instead
    // of following a null pointer.
    QString pill(CleanCategory category) const
    {
        CleanupCategoryCard* shown = cardOf(category);
        return shown ? shown->statusPill()->text() : QString();
    }

    std::unique_ptr<QMainWindow> window;
    // Owned by the window and valid until that is destroyed.
    CleanupScanningView* view = nullptr;
    int cancels = 0;
};

TEST_F(CleanupScanningViewTest, TheStartingReport)
{
    // The first check ties the label to the shared warm-up message, the second pins its wording,
    // so a change to either the source or the text is noticed.
    EXPECT_EQ(view->statusLabel()->text(), ScanReporting::warmUpMessage());
    EXPECT_EQ(view->statusLabel()->text(), "Getting your computer on the scale…");
    EXPECT_EQ(view->percentText()->text(), "Starting");
    EXPECT_EQ(view->progressBar()->fraction(), 0.0);
    EXPECT_EQ(view->pathLabel()->text(), "Preparing…");
    EXPECT_EQ(view->figures()[0]->value(), "0");
    EXPECT_EQ(view->figures()[1]->value(), "0 B");
    EXPECT_EQ(view->figures()[2]->value(), "Preparing");
    EXPECT_EQ(view->cards().size(), CleanCategory::allCases().size());
    for (CleanCategory category : CleanCategory::allCases())
        EXPECT_EQ(pill(category), "Waiting") << category;
}

TEST_F(CleanupScanningViewTest, ReportsUpdateTheViewInPlace)
{
    // These lists hold pointers. Comparing them after a report shows that the same widgets are
    // still there in the same order, which a rebuilt view would not pass.
    const QList<CleanupCategoryCard*> cards = view->cards();
    const QList<KVMetricBlock*> figures = view->figures();
    // The values go in by position: message, running category, items found, bytes, fraction,
    // current path.
    view->setProgress(ScanProgress{QStringLiteral("Checking Safe Cache…"), CleanCategory::safeCache, 12345,
                                   2'500'000'000, 0.8, FilePath("/var/tmp/cache")});
    EXPECT_EQ(view->cards(), cards);
    EXPECT_EQ(view->figures(), figures);
    // The running category comes after these three in the category order, so their cards count as
    // done although no report named them as running.
    for (CleanCategory done : {CleanCategory::oldInstallers, CleanCategory::oldDownloads, CleanCategory::heavyFiles})
        EXPECT_EQ(pill(done), "Done") << done;
    EXPECT_EQ(pill(CleanCategory::safeCache), "Checking");
    EXPECT_EQ(cardOf(CleanCategory::safeCache)->statusPill()->tone(), KVStatusPill::Tone::accent);
    EXPECT_EQ(view->figures()[0]->value(), "12345");
    EXPECT_EQ(view->figures()[1]->value(), "2.5 GB");
    EXPECT_EQ(view->figures()[2]->value(), "Caches");
    EXPECT_EQ(view->percentText()->text(), "80%");
    EXPECT_EQ(view->pathLabel()->text(), "/var/tmp/cache");
    view->setProgress(ScanProgress{QStringLiteral("Checking Safe Cache…"), CleanCategory::safeCache, 12345,
                                   2'500'000'000, 0.8, FilePath("/home/ann/.cache/thumbnails")});
    EXPECT_EQ(view->pathLabel()->text(), "~/.cache/thumbnails") << "the home folder it was given, as ~";

    // A fraction past the end must not show as "170%". The bar is compared after clamping, so the
    // check does not depend on whether the bar itself keeps 1.7 or 1.0.
    view->setProgress(ScanProgress{QStringLiteral("Done"), CleanCategory::safeCache, 1, 1, 1.7, std::nullopt});
    EXPECT_EQ(view->percentText()->text(), "100%");
    EXPECT_EQ(KVProgressBar::clampedFraction(view->progressBar()->fraction()), 1.0);
}

TEST_F(CleanupScanningViewTest, ALongPathStaysOnOneLineElidedInTheMiddle)
{
    // The path is 170 characters long, and its first and last parts are easy to recognise, so the
    // checks can tell which part was left out.
    const QString deep = QStringLiteral("/srv/") + QString(40, 'a') + QStringLiteral("/middle/") + QString(40, 'b')
                         + QStringLiteral("/") + QString(60, 'c') + QStringLiteral("/end-of-path.bin");
    view->setProgress(
        ScanProgress{QStringLiteral("Checking"), CleanCategory::heavyFiles, 0, 0, 0.5, FilePath(deep.toUtf8())});
    // Lets pending layout work finish, as the label's width is read below.
    QApplication::processEvents();
    KVElidedLabel* path = view->pathLabel();
    // text() keeps the full path; shownText() gives what fits in a width. The second is the one
    // that carries the "…".
    EXPECT_EQ(path->text(), deep);
    const QString shown = path->shownText(path->width());
    EXPECT_TRUE(shown.startsWith("/srv/")) << shown;
    EXPECT_TRUE(shown.endsWith("end-of-path.bin")) << shown;
    EXPECT_TRUE(shown.contains(QStringLiteral("…"))) << shown;
    // A label that wrapped instead of eliding would grow taller than its one-line size hint.
    EXPECT_LE(path->height(), path->sizeHint().height());
}

TEST_F(CleanupScanningViewTest, ColumnsFollowTheWidth)
{
    EXPECT_EQ(view->figureGrid()->columns(), 3);
    EXPECT_EQ(view->cardGrid()->columns(), 2);
    // 400 falls in the range with two figure columns, 340 to 509, and below the 640 that two cards
    // need. 300 further down is under both limits.
    window->resize(400, 800);
    QApplication::processEvents();
    EXPECT_EQ(view->figureGrid()->columns(), 2);
    EXPECT_EQ(view->cardGrid()->columns(), 1);
    window->resize(300, 800);
    QApplication::processEvents();
    EXPECT_EQ(view->figureGrid()->columns(), 1);
}

TEST_F(CleanupScanningViewTest, EscapeCancelsOnceEvenWhenHeld)
{
    // Falls back to the window when nothing has the focus, so the key still has a receiver.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    sendKey(target, Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    // A held key sends repeats after its press. The count goes from 1 to 2, so the repeats add no
    // request of their own.
    holdKey(target, Qt::Key_Escape, 4);
    EXPECT_EQ(cancels, 2);
    sendKey(target, Qt::Key_Return);
    EXPECT_EQ(cancels, 2) << "Return is no key of this view";
}

TEST_F(CleanupScanningViewTest, AccessibleTree)
{
    QAccessibleInterface* cancel = QAccessible::queryAccessibleInterface(view->cancelButton());
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->role(), QAccessible::Button);
    EXPECT_EQ(cancel->text(QAccessible::Name), "Cancel");
    cancel->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // A button's Press clicks it after its brief pressed look.
    EXPECT_TRUE(EventLoop::spinUntil([&] { return cancels == 1; }));

    // Makes Old Downloads the running category, so its card has a status other than "Waiting" for
    // the accessible name to carry.
    view->setProgress(
        ScanProgress{QStringLiteral("Checking Downloads…"), CleanCategory::oldDownloads, 3, 3000, 0.3, std::nullopt});
    const std::vector<AccessibleNode> tree = accessibleTree(window.get());
    EXPECT_TRUE(everyControlIsNamedAndPressable(tree));
    EXPECT_EQ(accessibleNames(tree, QAccessible::Button), QStringList{"Cancel"});
    // Index 1 is Old Downloads, since the cards stand in category order with Installers first.
    QAccessibleInterface* card = QAccessible::queryAccessibleInterface(view->cards()[1]);
    EXPECT_TRUE(card->text(QAccessible::Name).startsWith("Old Downloads, Checking"))
        << card->text(QAccessible::Name).toStdString();
    QAccessibleInterface* figure = QAccessible::queryAccessibleInterface(view->figures()[0]);
    EXPECT_TRUE(figure->text(QAccessible::Name).contains("Items found"))
        << figure->text(QAccessible::Name).toStdString();
}
