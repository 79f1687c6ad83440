/*
 * Renders whole CleanupResultsView widgets and drives them with keys, clicks and accessibility
 * actions. The fixture's show() builds a view from a ScanResult and counts the clean and rescan
 * requests it emits, and the tests then read the child widgets and those counters. Tests that need
 * a later state pass a changed result or confirming flag to setInputs on the same view, so they
 * also check that an existing view updates in place.
 */
#include "CleanupTestItems.h"
#include "DesignTestSupport.h"
#include "DesktopActionsRecorder.h"
#include "EventLoop.h"

#include "design/KVMetricBlock.h"
#include "design/KVNotice.h"
#include "design/KVRowDivider.h"
#include "design/KVScreenHeader.h"
#include "screens/common/ColumnGrid.h"
#include "screens/cleanup/CleanupCategoryCard.h"
#include "screens/cleanup/CleanupResultsListModel.h"
#include "screens/cleanup/CleanupResultsView.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace DesignTestSupport;

class CleanupResultsViewTest : public DesignTest {
protected:
    // The caller owns the view. The connected lambdas capture the fixture, which outlives a view
    // held by a test body, and views shown in one test share the same counters.
    std::unique_ptr<CleanupResultsView> show(const ScanResult& result, bool confirming = false)
    {
        auto view = std::make_unique<CleanupResultsView>(result, confirming, actions, std::nullopt);
        QObject::connect(view.get(), &CleanupResultsView::cleanRequested, [this] { ++cleans; });
        QObject::connect(view.get(), &CleanupResultsView::rescanRequested, [this] { ++rescans; });
        render(view.get(), QSize(760, 900));
        // Qt gives focus and window shortcuts to the active window, and several tests press Return
        // or Ctrl+R on the view.
        QApplication::setActiveWindow(view.get());
        return view;
    }

    DesktopActionsRecorder desktop;
    // Must stay below desktop: members are initialised in declaration order, and this one is made
    // by calling desktop.
    DesktopActions actions = desktop.actions();
    int cleans = 0;
    int rescans = 0;
};

TEST_F(CleanupResultsViewTest, TwoCategoriesAreListedExpandedWithOneDividerBetween)
{
    // The safe cache item comes first here, yet its header is expected second, so headers follow
    // the category order and not the scan order.
    const ScanResult result{{CleanupTestItem{.category = CleanCategory::safeCache, .logicalSize = 5}.make(),
                             CleanupTestItem{.category = CleanCategory::oldInstallers, .logicalSize = 9}.make()},
                            1.0,
                            {}};
    auto view = show(result);
    QList<CleanupListRow> headers;
    // The model is one flat list of headers and items, so the headers are picked out before they
    // are compared.
    for (const CleanupListRow& row : view->listModel()->rows())
        if (row.isCategory())
            headers.append(row);
    ASSERT_EQ(headers.size(), 2);
    EXPECT_EQ(headers.at(0).category, CleanCategory::oldInstallers);
    EXPECT_EQ(headers.at(1).category, CleanCategory::safeCache);
    EXPECT_TRUE(headers.at(0).expanded);
    EXPECT_TRUE(headers.at(1).expanded);
    EXPECT_FALSE(headers.at(0).afterAnother);
    EXPECT_TRUE(headers.at(1).afterAnother) << "one divider, between the two";
    // Two headers and, as both are expanded, one item under each.
    EXPECT_EQ(view->listModel()->rowCount(), 4);
}

TEST_F(CleanupResultsViewTest, NothingSelectedReadsZeroAndReturnDoesNothing)
{
    // The 3 MB found are not selected, so the summary must show 0 and not the amount found.
    auto view = show({{CleanupTestItem{.logicalSize = 3'000'000}.make()}, 1.0, {}});
    EXPECT_EQ(view->summaryBlock()->value(), "0");
    EXPECT_EQ(view->summaryBlock()->unitLabel()->text(), "GB");
    EXPECT_EQ(view->cleanButtonWidget()->text(), "Select items");
    EXPECT_FALSE(view->cleanButtonWidget()->isEnabled());
    sendKey(view.get(), Qt::Key_Return);
    EXPECT_EQ(cleans, 0);
}

TEST_F(CleanupResultsViewTest, ReturnCleansOnlyWhileNotConfirmingAndCtrlRAlwaysScans)
{
    ScanResult result{{CleanupTestItem{.logicalSize = 3'000'000, .isSelected = true}.make()}, 1.0, {}};
    auto view = show(result);
    sendKey(view.get(), Qt::Key_Return);
    EXPECT_EQ(cleans, 1);

    // Only the confirming flag changes. The title keeps the selected size while the button is
    // disabled, so the second Return must leave the count at 1.
    view->setInputs(result, true);
    EXPECT_EQ(view->cleanButtonWidget()->text(), "Clean 3 MB");
    EXPECT_FALSE(view->cleanButtonWidget()->isEnabled());
    sendKey(view.get(), Qt::Key_Return);
    EXPECT_EQ(cleans, 1);
    sendKeyWith(view.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(rescans, 1);
    EXPECT_TRUE(view->scanAgainButton()->isEnabled());
    EXPECT_EQ(view->scanAgainButton()->toolTip().contains("Run the scan again (Ctrl+R)"), true);
}

TEST_F(CleanupResultsViewTest, SkippedFoldersNoticeAndItsList)
{
    // The third member holds each skipped folder with the reason shown for it.
    ScanResult result{
        {CleanupTestItem{.logicalSize = 3}.make()}, 1.0, {{FilePath("/home/ann/Private"), "no permission"}}};
    auto view = show(result);
    ASSERT_NE(view->skippedNotice(), nullptr);
    ASSERT_EQ(view->skippedNotice()->lineLabels().size(), 1);
    EXPECT_EQ(view->skippedNotice()->lineLabels().at(0)->text(), CleanupResultsView::skippedLine(1));
    EXPECT_EQ(view->skippedNotice()->titleLabel()->text(), "Some folders couldn't be scanned");
    // findChildren searches at every depth, so a button nested anywhere in the notice would raise
    // this count.
    const QList<QPushButton*> noticeButtons = view->skippedNotice()->findChildren<QPushButton*>();
    EXPECT_EQ(noticeButtons.size(), 1) << "no settings button on this system";
    EXPECT_EQ(view->skippedToggle()->text(), "View details");

    click(view->skippedToggle());
    ASSERT_NE(view->skippedDetails(), nullptr);
    EXPECT_TRUE(view->skippedDetails()->isVisible());
    EXPECT_EQ(view->skippedToggle()->text(), "Hide details");
    EXPECT_TRUE(view->skippedDetails()->findChildren<KVRowDivider*>().isEmpty()) << "one folder, no divider";

    // The second folder arrives while the details are open. Both the sentence and the open list
    // must follow without another click, and the dividers number one less than the folders: 0 for
    // one, 1 for two.
    result.skippedFolders.append({FilePath("/srv/x"), "couldn't read"});
    view->setInputs(result, false);
    EXPECT_EQ(view->skippedNotice()->lineLabels().at(0)->text(), CleanupResultsView::skippedLine(2));
    EXPECT_EQ(view->skippedDetails()->findChildren<KVRowDivider*>().size(), 1);

    // A view without skipped folders may either have no notice at all or keep a hidden one; both
    // pass.
    auto clean = show({{CleanupTestItem{.logicalSize = 3}.make()}, 1.0, {}});
    EXPECT_TRUE(clean->skippedNotice() == nullptr || !clean->skippedNotice()->isVisible());
}

TEST_F(CleanupResultsViewTest, NothingToCleanShowsThePanelNoticeAndChecks)
{
    // No items but one skipped folder, so the panel and the notice have to appear together. 4.4
    // seconds rounds down to 4.
    auto view = show({{}, 4.4, {{FilePath("/home/ann/Private"), "no permission"}}});
    EXPECT_EQ(view->header()->subtitleLabel()->text(), "Scanned 4 s · nothing worth cleaning right now");
    EXPECT_FALSE(view->cleanButtonWidget()->isVisible());
    ASSERT_NE(view->nothingToCleanPanel(), nullptr);
    EXPECT_TRUE(view->nothingToCleanPanel()->isVisible());
    EXPECT_FALSE(view->foundSection()->isVisible());
    // The expected sentence is built from noMatchList(), so renaming a category does not break
    // this line.
    EXPECT_EQ(labelStartingWith(view->nothingToCleanPanel(), "No "),
              "No " + CleanCategory::noMatchList() + " matched. Scan again any time.");
    const QList<CleanupCategoryCard*> cards = view->checksGrid()->findChildren<CleanupCategoryCard*>();
    QList<CleanCategory> checked;
    for (CleanupCategoryCard* card : cards) {
        checked.append(card->category());
        EXPECT_EQ(card->status(), CleanupCategoryCard::Status::done);
    }
    // Comparing whole lists requires one card for each category, in allCases() order, with none
    // missing or repeated.
    EXPECT_EQ(checked, CleanCategory::allCases());
    EXPECT_EQ(view->checksGrid()->columns(), 2) << "760 wide";
    // The change from two columns to one has to happen somewhere between 760 and 600 wide, and on
    // a plain resize without new inputs.
    view->resize(600, view->height());
    EXPECT_EQ(view->checksGrid()->columns(), 1);
    // Panel, notice, then the checks, top to bottom.
    ASSERT_NE(view->skippedNotice(), nullptr);
    // QWidget::y() is relative to the parent, so these comparisons mean something only while the
    // three widgets share one.
    EXPECT_LT(view->nothingToCleanPanel()->y(), view->skippedNotice()->y());
    EXPECT_LT(view->skippedNotice()->y(), view->checksGrid()->y());
}

TEST_F(CleanupResultsViewTest, AccessibleButtonsAndSummary)
{
    auto view = show({{CleanupTestItem{.logicalSize = 3'000'000, .isSelected = true}.make()}, 1.0, {}});
    QAccessibleInterface* scan = QAccessible::queryAccessibleInterface(view->scanAgainButton());
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(scan->role(), QAccessible::Button);
    EXPECT_EQ(scan->text(QAccessible::Name), "Scan again");
    scan->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press may take effect after doAction returns, so the test runs the event loop until the
    // request arrives.
    EXPECT_TRUE(EventLoop::spinUntil([&] { return rescans == 1; }));
    QAccessibleInterface* summary = QAccessible::queryAccessibleInterface(view->summaryBlock());
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->text(QAccessible::Name).contains("Selected to remove")) << summary->text(QAccessible::Name);
}
