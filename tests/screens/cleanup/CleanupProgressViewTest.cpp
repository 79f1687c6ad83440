#include "CleanupTestItems.h"
#include "DesignTestSupport.h"
#include "SteppedAnimationDriver.h"

#include "design/KVElidedLabel.h"
#include "design/KVMetricBlock.h"
#include "design/KVNumericText.h"
#include "design/KVProgressBar.h"
#include "design/KVMotion.h"
#include "screens/cleanup/CleanupProgressView.h"
#include "screens/common/StateCrossFade.h"

#include "design/KVColor.h"
#include "engine/util/ByteFormatter.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

CleaningProgress planOf(int count)
{
    CleaningProgress progress;
    for (int i = 0; i < count; ++i)
        progress.plan.append(
            CleanupTestItem{.name = QStringLiteral("item-%1.dmg").arg(i), .logicalSize = 1'000'000, .isSelected = true}
                .make());
    return progress;
}

} // namespace

TEST(CleanupProgressRulesTest, CountAndFractionFollowTheResults)
{
    struct Case {
        int planned;
        int done;
        const char* count;
        double fraction;
    };
    const Case cases[] = {
        {0, 0, "0 of 0 items", 0.0}, {12, 0, "0 of 12 items", 0.0}, {12, 3, "3 of 12 items", 0.25},
        {1, 1, "1 of 1 items", 1.0}, {4, 4, "4 of 4 items", 1.0},
    };
    for (const Case& c : cases) {
        CleaningProgress progress = planOf(c.planned);
        for (int i = 0; i < c.done; ++i)
            progress.results.append(succeeded(progress.plan.at(i)));
        EXPECT_EQ(CleanupProgressView::countText(progress), QString::fromUtf8(c.count));
        EXPECT_DOUBLE_EQ(CleanupProgressView::fraction(progress), c.fraction) << c.count;
    }
}

TEST(CleanupProgressRulesTest, LastItemLineNamesTheOutcomeOfTheLastResult)
{
    CleaningProgress progress = planOf(3);
    EXPECT_EQ(CleanupProgressView::lastItemLine(progress), "Starting…");

    progress.results = {succeeded(progress.plan.at(0))};
    EXPECT_EQ(CleanupProgressView::lastItemLine(progress), "Moved item-0.dmg");
    progress.results.append(skipped(progress.plan.at(1)));
    EXPECT_EQ(CleanupProgressView::lastItemLine(progress), "Skipped item-1.dmg");
    progress.results.append(failed(progress.plan.at(2)));
    EXPECT_EQ(CleanupProgressView::lastItemLine(progress), "Couldn't move item-2.dmg");
}

class CleanupProgressViewTest : public DesignTest {};

TEST_F(CleanupProgressViewTest, BeforeTheFirstResultEverythingStandsAtZero)
{
    CleanupProgressView view(planOf(5));
    EXPECT_EQ(view.countLabel()->text(), "0 of 5 items");
    EXPECT_EQ(view.percentLabel()->text(), "0%");
    EXPECT_EQ(view.bar()->fraction(), 0.0);
    EXPECT_EQ(view.lastItemLabel()->text(), "Starting…");
    EXPECT_EQ(view.freedBlock()->value(), "0 B");
}

TEST_F(CleanupProgressViewTest, FreedGrowsOnlyWithSuccessfulResults)
{
    CleaningProgress progress = planOf(3);
    CleanupProgressView view(progress);

    progress.results.append(succeeded(progress.plan.at(0)));
    view.setProgress(progress);
    EXPECT_EQ(view.freedBytes(), 1'000'000);
    EXPECT_EQ(view.freedBlock()->value(), "1 MB");

    progress.results.append(failed(progress.plan.at(1)));
    progress.results.append(skipped(progress.plan.at(2)));
    view.setProgress(progress);
    EXPECT_EQ(view.freedBytes(), 1'000'000);
    EXPECT_EQ(view.countLabel()->text(), "3 of 3 items");
    EXPECT_EQ(view.percentLabel()->text(), "100%");
    EXPECT_EQ(view.bar()->fraction(), 1.0);
    EXPECT_EQ(view.lastItemLabel()->text(), "Skipped item-2.dmg");
}

// With animations on, reports move the bar and roll the figures; the last
// one shows everything at once, so the fade to the summary starts from a
// picture of the finished run ("6 of 6 items", "100%", a full bar, the bytes
// freed), never from figures still on their way (or not yet started).
TEST_F(CleanupProgressViewTest, TheLastReportShowsTheFinishedRunAtOnce)
{
    SteppedAnimationDriver driver;
    KVMotion::setAnimationsEnabled(true);
    CleaningProgress progress = planOf(6);
    StateCrossFade frame;
    auto* view = new CleanupProgressView(progress);
    frame.setChild(view);
    const QSize size(700, 400);
    DesignTestSupport::render(&frame, size);
    // Reports a roll apart: each rolls the freed amount.
    for (int i = 0; i < 5; ++i) {
        driver.advanceBy(KVMotion::fade.durationMs());
        progress.results.append(succeeded(progress.plan.at(i)));
        view->setProgress(progress);
    }
    EXPECT_EQ(view->bar()->fraction(), 5.0 / 6.0);
    EXPECT_TRUE(view->freedBlock()->valueText()->isRolling()) << "on its way";

    progress.results.append(succeeded(progress.plan.at(5)));
    view->setProgress(progress);
    EXPECT_EQ(view->countLabel()->text(), "6 of 6 items");
    EXPECT_EQ(view->percentLabel()->text(), "100%");
    EXPECT_EQ(view->freedBlock()->value(), "6 MB");
    EXPECT_EQ(view->bar()->shownFraction(), 1.0);
    for (const KVNumericText* figure : {view->countLabel(), view->percentLabel(), view->freedBlock()->valueText()})
        EXPECT_FALSE(figure->isRolling()) << figure->text().toStdString();

    // The summary comes in the same turn of the event loop: the picture that
    // fades out is the picture of a view that never moved.
    frame.setChild(new QWidget, KVMotion::state);
    ASSERT_TRUE(frame.isFading());
    const QImage pictured = frame.grab().toImage();
    KVMotion::setAnimationsEnabled(false);
    CleanupProgressView finished(progress);
    const QImage expected = DesignTestSupport::render(&finished, size);
    EXPECT_EQ(pictured.convertToFormat(expected.format()), expected);
}

// The share of the bar's track the fill covers in a frame of `view`.
double paintedShare(const QImage& frame, const CleanupProgressView& view)
{
    const QRect bar(view.bar()->mapTo(&view, QPoint(0, 0)), view.bar()->size());
    const int row = bar.center().y();
    int filled = 0;
    for (int x = bar.left(); x <= bar.right(); ++x) {
        if (DesignTestSupport::near(frame.pixelColor(x, row), KVColor::accent, 40))
            ++filled;
    }
    return double(filled) / double(bar.width());
}

// Frames of a run whose reports come a frame apart: in every frame the bar
// covers the share the count and the percentage state, and neither figure is
// half way between two texts.
TEST_F(CleanupProgressViewTest, TheBarAndTheCountStateTheSameFractionInEveryFrame)
{
    KVMotion::setAnimationsEnabled(true);
    const int planned = 24;
    CleaningProgress progress = planOf(planned);
    CleanupProgressView view(progress);
    DesignTestSupport::render(&view, QSize(700, 400));
    SteppedAnimationDriver driver;
    for (int done = 1; done < planned; ++done) {
        progress.results.append(succeeded(progress.plan.at(done - 1)));
        view.setProgress(progress);
        // The next frame, as the Cleanup screen's fold spaces reports.
        driver.stepFor(16);
        const QImage frame = view.grab().toImage();
        const double stated = double(done) / planned;
        EXPECT_NEAR(paintedShare(frame, view), stated, 2.0 / view.bar()->width())
            << view.countLabel()->text().toStdString() << " beside a bar of another share";
        EXPECT_EQ(view.countLabel()->text(), CleanupProgressView::countText(progress));
        EXPECT_FALSE(view.countLabel()->isRolling()) << done;
        EXPECT_FALSE(view.percentLabel()->isRolling()) << done;
    }
}

// A large cleanup reports faster than a roll settles: the freed amount then
// shows each report's figure at once, as crisp as the count beside it (never
// a frame of a roll cut short by the next report); reports slower than a
// roll roll it, to its end.
TEST_F(CleanupProgressViewTest, TheFreedAmountRollsOnlyWhenReportsComeSlowerThanARoll)
{
    SteppedAnimationDriver driver;
    KVMotion::setAnimationsEnabled(true);
    const int roll = KVMotion::fade.durationMs();
    struct Case {
        int gapMs;
        bool rolls;
    };
    const Case cases[] = {{16, false}, {roll / 2, false}, {roll - 10, false}, {roll + 10, true}, {1000, true}};
    const int reports = 4;
    // One item more than reported: the report that finishes a run shows it at once.
    CleaningProgress progress = planOf(int(std::size(cases)) * reports + 1);
    CleanupProgressView view(progress);
    DesignTestSupport::render(&view, QSize(700, 400));
    KVNumericText* freed = view.freedBlock()->valueText();
    // A figure as it paints itself, on nothing.
    const auto drawn = [](QWidget* figure) {
        QImage image(figure->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        figure->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    for (const Case& c : cases) {
        for (int i = 0; i < reports; ++i) {
            // The gap is one frame of the motions' clock (a busy main thread).
            driver.stepFor(c.gapMs, c.gapMs);
            const qsizetype done = progress.results.size();
            progress.results.append(succeeded(progress.plan.at(done)));
            view.setProgress(progress);
            QCoreApplication::sendPostedEvents();
            const std::string where = std::to_string(c.gapMs) + " ms apart, report " + std::to_string(i);
            EXPECT_EQ(freed->text(), ByteFormatter::format(view.freedBytes())) << where;
            // The first report of a run follows the gap of the run before.
            if (i == 0)
                continue;
            EXPECT_EQ(freed->isRolling(), c.rolls) << where;
            if (!c.rolls) {
                KVNumericText still(freed->text(), freed->font(), KVColor::safe);
                still.resize(freed->size());
                EXPECT_EQ(drawn(freed), drawn(&still)) << where << ": the figure itself, not a frame on its way";
            }
        }
        if (c.rolls) {
            driver.stepFor(roll, roll);
            EXPECT_FALSE(freed->isRolling()) << c.gapMs << " ms apart: the last roll ends";
        }
    }
    KVMotion::setAnimationsEnabled(false);
}

TEST_F(CleanupProgressViewTest, FewerResultsThanBeforeCountAfresh)
{
    CleaningProgress progress = planOf(2);
    progress.results = {succeeded(progress.plan.at(0)), succeeded(progress.plan.at(1))};
    CleanupProgressView view(progress);
    EXPECT_EQ(view.freedBytes(), 2'000'000);

    CleaningProgress next = planOf(2);
    next.results = {failed(next.plan.at(0))};
    view.setProgress(next);
    EXPECT_EQ(view.freedBytes(), 0);
    EXPECT_EQ(view.freedBlock()->value(), "0 B");
}
