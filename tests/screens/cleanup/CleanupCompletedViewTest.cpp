/*
 * Checks the screen shown after a cleanup, from its wording rules up to its motion and its lists.
 * The helpers turn named items into results and wrap them in a summary, which goes either to the
 * static functions of CleanupCompletedView or into a real view whose labels, sections and buttons
 * are read back. The rules tests need no widget; the others run in a DesignTest fixture.
 * Animations are a static setting, so the one test that turns them on turns them off again at its
 * end. The last test leaves the view aside and checks the list, model and row delegate directly.
 */
#include "CleanupTestItems.h"
#include "DesignTestSupport.h"
#include "SteppedAnimationDriver.h"

#include "design/KVElidedLabel.h"
#include "design/KVMetricBlock.h"
#include "design/KVMotion.h"
#include "design/KVNumericText.h"
#include "design/KVSectionHeader.h"
#include "design/KVStatusPill.h"
#include "screens/cleanup/CleanupCompletedView.h"
#include "screens/cleanup/CleanupOutcomeListModel.h"
#include "screens/cleanup/CleanupOutcomeRowDelegate.h"
#include "screens/common/RevealFrame.h"
#include "screens/common/RowListView.h"
#include "screens/common/WidgetOpacity.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

CleanItem item(const char* name, qint64 bytes, CleanCategory category = CleanCategory::oldDownloads)
{
    return CleanupTestItem{
        .name = QString::fromUtf8(name), .category = category, .logicalSize = bytes, .isSelected = true}
        .make();
}

// The defaults give 10 GB free before and 12.5 GB after, figures the disk tests read back as text.
// Tests that depend on other values, such as a free share or a missing disk, pass their own.
CleanupSummary summaryOf(QList<ItemCleanupResult> results, qint64 before = 10'000'000'000,
                         qint64 after = 12'500'000'000)
{
    return CleanupSummary{std::move(results), before, after};
}

QString detail(const KVMetricBlock* block, const QString& label)
{
    for (const KVMetricBlock::Detail& d : block->details()) {
        if (d.label == label)
            return d.value;
    }
    return QStringLiteral("<none>");
}

} // namespace

TEST(CleanupCompletedRulesTest, ListsAndFiguresFollowTheStatuses)
{
    // The statuses are interleaved so that the order is checked too: "a" and "d" must come out in
    // input order although two other results lie between them. The skipped "c" belongs to neither
    // list but still counts in the total, which is why the text reads "2 of 4".
    const CleanupSummary summary = summaryOf(
        {succeeded(item("a", 100)), failed(item("b", 200)), skipped(item("c", 300)), succeeded(item("d", 400))});
    const QList<ItemCleanupResult> removed = CleanupCompletedView::removedResults(summary);
    ASSERT_EQ(removed.size(), 2);
    EXPECT_EQ(removed.at(0).item.name(), "a");
    EXPECT_EQ(removed.at(1).item.name(), "d");
    const QList<ItemCleanupResult> failures = CleanupCompletedView::failedResults(summary);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.at(0).item.name(), "b");
    EXPECT_EQ(CleanupCompletedView::itemsMovedText(summary), "2 of 4");
}

TEST(CleanupCompletedRulesTest, SubtitleSaysWhenNothingWasMoved)
{
    // A single success is enough for the sentence about the Trash. Failures and skips count as
    // nothing moved, the same as an empty summary.
    EXPECT_EQ(CleanupCompletedView::subtitle(summaryOf({succeeded(item("a", 1)), failed(item("b", 1))})),
              "Done. Items are in the Trash until you empty it.");
    EXPECT_EQ(CleanupCompletedView::subtitle(summaryOf({failed(item("a", 1)), skipped(item("b", 1))})),
              "Done. Nothing was moved to the Trash.");
    EXPECT_EQ(CleanupCompletedView::subtitle(summaryOf({})), "Done. Nothing was moved to the Trash.");
}

TEST(CleanupCompletedRulesTest, CountWordsAndFreeShare)
{
    EXPECT_EQ(CleanupCompletedView::itemCountText(1), "1 item");
    EXPECT_EQ(CleanupCompletedView::itemCountText(0), "0 items");
    EXPECT_EQ(CleanupCompletedView::itemCountText(4), "4 items");
    const CleanupSummary summary = summaryOf({}, 100, 250);
    // The share uses the free space after the cleanup: 250 / 1000 = 0.25, where the space before
    // it would give 0.1. A disk size of 0 gives no value, so there is no division by zero.
    EXPECT_EQ(CleanupCompletedView::freeFraction(summary, 1000), 0.25);
    EXPECT_EQ(CleanupCompletedView::freeFraction(summary, 0), std::nullopt);
    EXPECT_EQ(CleanupCompletedView::removedToggleTitle(false), "View what was removed");
    EXPECT_EQ(CleanupCompletedView::removedToggleTitle(true), "Hide what was removed");
}

class CleanupCompletedViewTest : public DesignTest {};

TEST_F(CleanupCompletedViewTest, ShowsTheFreedFiguresAndTheDiskBar)
{
    CleanupCompletedView view(summaryOf({succeeded(item("a", 1'500'000'000)), failed(item("b", 7))}), 100'000'000'000,
                              std::nullopt);
    // The freed figure comes from the item sizes and not from the disk: free space grew by 12.5 -
    // 10 = 2.5 GB, yet the block shows 1.5, the size of the one item that succeeded.
    EXPECT_EQ(view.freedBlock()->value(), "1.5");
    EXPECT_EQ(view.freedBlock()->unitLabel()->text(), "GB");
    EXPECT_EQ(detail(view.freedBlock(), "Items moved to Trash"), "1 of 2");
    EXPECT_EQ(detail(view.freedBlock(), "Free before"), "10 GB");
    EXPECT_EQ(detail(view.freedBlock(), "Free now"), "12.5 GB");
    EXPECT_NE(view.freedBlock()->chart(), nullptr);
    EXPECT_EQ(view.subtitleLabel()->text(), "Done. Items are in the Trash until you empty it.");
}

TEST_F(CleanupCompletedViewTest, EveryItemFailed)
{
    CleanupCompletedView view(summaryOf({failed(item("a", 10), "Gone"), failed(item("b", 20), "Busy")}, 0, 0), 0,
                              std::nullopt);
    // Zero is written in two ways here: the large freed figure keeps GB as its unit, while the
    // free space detail falls back to "0 B".
    EXPECT_EQ(view.freedBlock()->value(), "0");
    EXPECT_EQ(view.freedBlock()->unitLabel()->text(), "GB");
    EXPECT_EQ(detail(view.freedBlock(), "Items moved to Trash"), "0 of 2");
    EXPECT_EQ(detail(view.freedBlock(), "Free before"), "0 B");
    EXPECT_EQ(view.freedBlock()->chart(), nullptr) << "no disk size, no bar";
    EXPECT_FALSE(view.removedToggle()->isEnabled());
    ASSERT_NE(view.failedSection(), nullptr);
    // The search covers the whole subtree of the section, so a size of 1 also means that no row
    // adds a pill of its own.
    const auto pills = view.failedSection()->findChildren<KVStatusPill*>();
    ASSERT_EQ(pills.size(), 1);
    EXPECT_EQ(pills.at(0)->text(), "2 items");
    EXPECT_EQ(pills.at(0)->tone(), KVStatusPill::Tone::danger);
    EXPECT_EQ(view.subtitleLabel()->text(), "Done. Nothing was moved to the Trash.");
}

TEST_F(CleanupCompletedViewTest, OnlySkippedItemsShowNoList)
{
    CleanupCompletedView view(summaryOf({skipped(item("a", 10)), skipped(item("b", 10))}), 1000, std::nullopt);
    // Skipped items get no list: the failed section is not built at all, so callers must expect a
    // null pointer, while the toggle exists but is disabled. The items still count in the "0 of 2"
    // total.
    EXPECT_EQ(view.failedSection(), nullptr);
    EXPECT_FALSE(view.removedToggle()->isEnabled());
    EXPECT_EQ(detail(view.freedBlock(), "Items moved to Trash"), "0 of 2");
}

TEST_F(CleanupCompletedViewTest, TheRemovedListComesAndGoesWithItsButton)
{
    CleanupCompletedView view(summaryOf({succeeded(item("a", 10)), skipped(item("b", 10)), succeeded(item("c", 10)),
                                         succeeded(item("d", 10))}),
                              1000, std::nullopt);
    // isVisible() is true only when the parents are shown as well, so the view has to be on screen
    // before the section's visibility can be checked.
    view.resize(712, 800);
    view.show();
    // The section is built on the first click, so the pointer is null until then. The second click
    // only hides it; the pointer stays valid and is used again below.
    EXPECT_EQ(view.removedSection(), nullptr);
    DesignTestSupport::click(view.removedToggle());
    ASSERT_NE(view.removedSection(), nullptr);
    EXPECT_TRUE(view.removedSection()->isVisible());
    EXPECT_EQ(view.removedToggle()->text(), "Hide what was removed");
    const auto headers = view.removedSection()->findChildren<KVSectionHeader*>();
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers.at(0)->titleLabel()->text(), "Moved to the Trash");
    // The cast relies on the header's trailing widget being a QLabel. The count is 3 because the
    // skipped item is left out.
    EXPECT_EQ(static_cast<QLabel*>(headers.at(0)->trailing())->text(), "3 items");

    DesignTestSupport::click(view.removedToggle());
    EXPECT_FALSE(view.removedSection()->isVisible());
    EXPECT_EQ(view.removedToggle()->text(), "View what was removed");
}

// With animations on, the removed list fades in as the room for it opens
// (the failed list moving down), and fades out as it closes.
TEST_F(CleanupCompletedViewTest, TheRemovedListComesAndGoesWithTheStateMotion)
{
    // The failed item is there to give the view a section below the removed list, whose y position
    // shows how much room the list takes.
    CleanupCompletedView view(summaryOf({succeeded(item("a", 10)), succeeded(item("b", 10)), succeeded(item("c", 10)),
                                         failed(item("d", 10))}),
                              1000, std::nullopt);
    DesignTestSupport::render(&view, QSize(712, 900));
    // Measured before the first click, this is the closed position that both passes are compared
    // with.
    const int failedAtRest = view.failedSection()->y();
    KVMotion::setAnimationsEnabled(true);
    SteppedAnimationDriver driver;
    // One button drives both passes on the same view: the first opens the list from rest, the
    // second closes it from the open position the first one left.
    for (const bool showing : {true, false}) {
        DesignTestSupport::click(view.removedToggle());
        RevealFrame* room = view.removedReveal();
        ASSERT_NE(room, nullptr);
        // isShown() gives the state being moved towards, so it has already flipped here while the
        // room is still opening or closing.
        EXPECT_EQ(room->isShown(), showing);
        const int failedBefore = view.failedSection()->y();
        // Stops partway through the motion. Near either end the opacity would be almost 0 or 1,
        // and comparing it with the open part would prove little.
        ASSERT_TRUE(driver.stepUntil([&] { return room->openPart() > 0.2 && room->openPart() < 0.8; })) << showing;
        EXPECT_TRUE(view.removedSection()->isVisible());
        EXPECT_NEAR(WidgetOpacity::of(view.removedSection()), room->openPart(), 0.1) << "it fades as it moves";
        EXPECT_LT(WidgetOpacity::of(view.removedSection()), 1.0);
        // Layout changes arrive as posted events, so stepping the animation alone would not move
        // the failed list; the events are handled before each look at its position.
        ASSERT_TRUE(driver.stepUntil([&] {
            QApplication::processEvents();
            return view.failedSection()->y() != failedBefore;
        })) << "the failed list moves with the room";
        ASSERT_TRUE(driver.stepUntil([&] { return !room->isMoving(); }));
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(view.removedSection()->isVisible(), showing);
        EXPECT_EQ(view.removedSection()->graphicsEffect(), nullptr) << "at rest, drawn directly";
        // Open, the list pushes the failed section down by its own height plus a gap of 24: a list
        // 150 high would move it by 174. Closing must give back both, or a stray gap would remain.
        if (showing)
            EXPECT_EQ(view.failedSection()->y(), failedAtRest + 24 + view.removedSection()->height());
        else
            EXPECT_EQ(view.failedSection()->y(), failedAtRest);
    }
    KVMotion::setAnimationsEnabled(false);
}

TEST_F(CleanupCompletedViewTest, ButtonsSendTheirRequests)
{
    CleanupCompletedView view(summaryOf({succeeded(item("a", 10))}), 1000, std::nullopt);
    int done = 0;
    int scans = 0;
    int trash = 0;
    QObject::connect(&view, &CleanupCompletedView::doneRequested, [&] { ++done; });
    QObject::connect(&view, &CleanupCompletedView::scanAgainRequested, [&] { ++scans; });
    QObject::connect(&view, &CleanupCompletedView::openTrashRequested, [&] { ++trash; });
    view.resize(712, 600);
    view.show();
    // All three buttons are clicked before any counter is read, so a button wired to another one's
    // signal would leave one count at 2 or another at 0.
    DesignTestSupport::click(view.doneButton());
    DesignTestSupport::click(view.scanAgainButton());
    DesignTestSupport::click(view.openTrashButton());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(scans, 1);
    EXPECT_EQ(trash, 1);
}

TEST_F(CleanupCompletedViewTest, ResultListsHaveAHairlineBetweenRowsAndListEveryResult)
{
    using Kind = CleanupOutcomeListModel::Kind;
    const int removedHeight = CleanupOutcomeRowDelegate::contentHeight(false);
    EXPECT_EQ(CleanupOutcomeRowDelegate::contentHeight(true), removedHeight + 4);
    // The model and the delegate are children of the list, so the returned pointer owns all three
    // and nothing else has to be freed.
    const auto listOf = [](Kind kind, const QList<ItemCleanupResult>& results) {
        auto list = std::make_unique<RowListView>();
        auto* model = new CleanupOutcomeListModel(kind, FilePath("/home/ann"), list.get());
        model->setResults(results);
        list->setItemDelegate(new CleanupOutcomeRowDelegate(list.get()));
        list->setModel(model);
        return list;
    };
    // Hairlines lie only between rows, so n rows need n heights plus n - 1: one row adds nothing,
    // three rows add 2.
    EXPECT_EQ(listOf(Kind::removed, {succeeded(item("a", 1))})->sizeHint().height(), removedHeight)
        << "one row, no hairline";
    EXPECT_EQ(listOf(Kind::removed, {succeeded(item("a", 1)), succeeded(item("b", 1)), succeeded(item("c", 1))})
                  ->sizeHint()
                  .height(),
              3 * removedHeight + 2);

    // Name and size are the same in every row; only the numbered message tells the first row from
    // the last.
    QList<ItemCleanupResult> many;
    for (int i = 0; i < 3000; ++i)
        many.append(failed(item("x", 10), QStringLiteral("Message %1").arg(i)));
    auto list = listOf(Kind::failed, many);
    const QAbstractItemModel* model = list->model();
    ASSERT_EQ(model->rowCount(), 3000);
    EXPECT_EQ(model->index(0, 0).data().toString(), "x");
    EXPECT_EQ(model->index(0, 0).data(CleanupOutcomeListModel::detailRole).toString(), "Message 0");
    EXPECT_EQ(model->index(2999, 0).data(CleanupOutcomeListModel::detailRole).toString(), "Message 2999");
    // The interface belongs to Qt's accessibility cache and must not be deleted here. Each row is
    // one child, and its name joins the item name, the detail and the size, so the last row can be
    // read without scrolling to it.
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(list.get());
    ASSERT_EQ(tree->childCount(), 3000) << "every result is reachable";
    EXPECT_EQ(tree->child(2999)->text(QAccessible::Name), "x, Message 2999, 10 bytes");
}
