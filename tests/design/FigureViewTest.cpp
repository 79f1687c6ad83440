// Layout, hover, clicks, accessibility and looks of the metric block, the
// charts and the segmented storage bar.
#include "DesignTestSupport.h"
#include "AccessibleTree.h"
#include "SteppedAnimationDriver.h"

#include "design/KVAnimation.h"
#include "design/KVBackdrop.h"
#include "design/KVBarGraph.h"
#include "design/KVColor.h"
#include "design/KVElidedLabel.h"
#include "design/KVFont.h"
#include "design/KVMetricBlock.h"
#include "design/KVMotion.h"
#include "design/KVNumericText.h"
#include "design/KVHoverAnimator.h"
#include "design/KVPanel.h"
#include "design/KVPainter.h"
#include "design/KVSegmentedStorageBar.h"
#include "design/KVSparkLine.h"
#include "design/KVText.h"
#include "engine/util/ByteFormatter.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScreen>
#include <QVBoxLayout>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QTextDocument>

#include <algorithm>
#include <memory>
#include <QToolTip>

using namespace DesignTestSupport;

namespace {

QColor at(const QImage& image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

QColor labelColour(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

QString plain(const QString& toolTip)
{
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}

// Applications 40 of 100, an empty row, Free 60: the bar splits into two
// segments.
std::vector<KVStorageSegment> twoSegments()
{
    return {{"Applications", 40, KVColor::categoryApplications},
            {"Not yet measured", 0, KVColor::categoryOther},
            {"Free", 58, KVColor::safe}};
}

} // namespace

class FigureViewTest : public DesignTest {};

TEST_F(FigureViewTest, MetricBlockWithoutDetailsPutsTheChartRightUnderTheValue)
{
    KVMetricBlock block("CPU", QString("cpu"), "23", QString("%"), KVColor::textPrimary, KVMetricBlock::Size::medium,
                        {}, new KVSparkLine({1, 2}, KVColor::accent));
    render(&block, QSize(240, 0));
    EXPECT_FALSE(block.detailGrid()->isVisible());
    EXPECT_EQ(block.chart()->y(), block.valueText()->geometry().bottom() + 1 + 12);
    EXPECT_EQ(block.valueText()->y(), block.captionLabel()->geometry().bottom() + 1 + 4);
    EXPECT_EQ(block.unitLabel()->x(), block.valueText()->geometry().right() + 1 + 4);
    EXPECT_EQ(KVText::firstBaseline(block.unitLabel(), block.unitLabel()->height()) + block.unitLabel()->y(),
              KVText::firstBaseline(block.valueText(), block.valueText()->height()) + block.valueText()->y())
        << "value and unit stand on one baseline";
}

TEST_F(FigureViewTest, MetricBlockDetailsFillUpToThreeEqualColumns)
{
    struct Case {
        int count;
        int columns;
    };
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{5, 3}}) {
        std::vector<KVMetricBlock::Detail> details;
        for (int i = 0; i < c.count; ++i)
            details.push_back({QStringLiteral("Label %1").arg(i), QStringLiteral("%1 GB").arg(i)});
        KVMetricBlock block("Cleanup potential", std::nullopt, "9.8", QString("GB"), KVColor::accent,
                            KVMetricBlock::Size::medium, details);
        render(&block, QSize(300, 0));
        ASSERT_TRUE(block.detailGrid()->isVisible());
        auto cell = [&](int i) { return block.detailValue(QStringLiteral("Label %1").arg(i))->parentWidget(); };
        const int width = cell(0)->width();
        EXPECT_NEAR(width, (300 - (c.columns - 1) * 8) / c.columns, 1) << c.count;
        for (int i = 0; i < c.count; ++i) {
            EXPECT_NEAR(cell(i)->x(), (i % c.columns) * (width + 8), 1) << c.count << " cell " << i;
            EXPECT_EQ(cell(i)->y(), cell(i - i % c.columns)->y()) << "rows fill left to right";
        }
        if (c.count == 5) {
            EXPECT_EQ(cell(3)->y(), cell(0)->geometry().bottom() + 1 + 8);
        }
    }
}

TEST_F(FigureViewTest, MetricBlockSymbolAndCaption)
{
    KVMetricBlock plain("Items found", std::nullopt, "1,284", std::nullopt);
    render(&plain, QSize(200, 0));
    EXPECT_FALSE(plain.symbolLabel()->isVisible());
    EXPECT_FALSE(plain.unitLabel()->isVisible());
    EXPECT_EQ(plain.captionLabel()->x(), 0) << "no gap before the caption";

    KVMetricBlock tinted("Free space", QString("internaldrive"), "248", QString("GB"));
    render(&tinted, QSize(200, 0));
    EXPECT_EQ(labelColour(tinted.symbolLabel()), KVColor::textSecondary);
    EXPECT_EQ(tinted.captionLabel()->x(), tinted.symbolLabel()->geometry().right() + 1 + 6);
    tinted.setTint(KVColor::safe);
    EXPECT_EQ(labelColour(tinted.symbolLabel()), KVColor::safe);
    EXPECT_EQ(labelColour(tinted.captionLabel()), KVColor::textSecondary);
}

TEST_F(FigureViewTest, MetricBlockReadsAsOneElement)
{
    KVMetricBlock block("Memory", QString("memorychip"), "11.2", QString("GB"), KVColor::textPrimary,
                        KVMetricBlock::Size::medium, {{"Used", "70%"}, {"Total", "16 GB"}},
                        new KVSparkLine({1, 2}, KVColor::purple));
    render(&block, QSize(240, 0));
    QAccessibleInterface* iface = accessible(&block);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Memory, 11.2, GB, Used, 70%, Total, 16 GB"))
        << "an unlabelled chart says nothing";
    static_cast<KVSparkLine*>(block.chart())->setAccessibilityLabel(QString("Memory history"));
    EXPECT_EQ(iface->text(QAccessible::Name),
              QStringLiteral("Memory, 11.2, GB, Used, 70%, Total, 16 GB, Memory history, 2 samples"));
}

// The events of one kind a widget receives while it lives, with the
// rectangles of its paint events.
class EventLog : public QObject {
public:
    EventLog(QWidget* watched, QEvent::Type watchedType) : type(watchedType) { watched->installEventFilter(this); }
    int count = 0;
    QList<QRect> paintRects;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == type) {
            ++count;
            if (type == QEvent::Paint)
                paintRects << static_cast<QPaintEvent*>(event)->rect();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type;
};

TEST_F(FigureViewTest, MetricBlockNewDetailValuesLeaveTheLayoutAlone)
{
    KVMetricBlock block("CPU", QString("cpu"), "23%", std::nullopt, KVColor::blue, KVMetricBlock::Size::large,
                        {{"User", "12%"}, {"System", "11%"}});
    render(&block, QSize(240, 0));
    EventLog layouts(block.detailGrid(), QEvent::LayoutRequest);
    // The monitor's next reading: new values of the same width.
    block.setDetails({{"User", "13%"}, {"System", "10%"}});
    QApplication::sendPostedEvents();
    EXPECT_EQ(layouts.count, 0) << "values of the same details do not fill the grid again";
    EXPECT_EQ(block.detailValue("User")->text(), QStringLiteral("13%"));

    block.setDetails({{"User", "13%"}, {"System", "10%"}, {"Idle", "77%"}});
    QApplication::sendPostedEvents();
    EXPECT_GT(layouts.count, 0) << "a new detail does";
    ASSERT_TRUE(block.detailValue("Idle"));
    EXPECT_TRUE(block.detailValue("Idle")->isVisibleTo(&block));
}

TEST_F(FigureViewTest, NumericTextRollRepaintsItsTextsAndEndsAsTheNewFigure)
{
    KVNumericText text("12%", KVFont::body(), KVColor::textPrimary);
    const QSize wide(300, text.sizeHint().height());
    render(&text, wide);
    EventLog paints(&text, QEvent::Paint);
    KVMotion::setAnimationsEnabled(true);
    SteppedAnimationDriver driver;
    text.setText("13%");
    driver.stepUntil([&] { return !text.isRolling(); });
    QApplication::processEvents();
    KVMotion::setAnimationsEnabled(false);
    ASSERT_FALSE(text.isRolling());
    ASSERT_FALSE(paints.paintRects.isEmpty());
    // The frames cover the figures, not the empty width beside them.
    const int reach = KVText::textWidth(text.font(), "13%") + QFontMetrics(text.font()).averageCharWidth();
    for (const QRect& rect : std::as_const(paints.paintRects))
        EXPECT_LE(rect.right(), reach) << "a frame repainted " << rect.width() << " of 300 points";

    KVNumericText still("13%", KVFont::body(), KVColor::textPrimary);
    EXPECT_EQ(render(&text, wide), render(&still, wide)) << "the roll ends as the figure drawn at once";
}

// A figure rolling into a narrower one ("314.7 MB" into "1 GB") keeps the
// wider text's room until the roll ends, so the text that leaves is never
// cut at the widget's edge ("314.7 M"); then its row gives the room back.
TEST_F(FigureViewTest, NumericTextKeepsTheWiderTextsRoomWhileItRolls)
{
    SteppedAnimationDriver driver;
    KVMetricBlock block("Freed so far", QString("checkmark.circle"), "314.7 MB", std::nullopt, KVColor::safe,
                        KVMetricBlock::Size::medium);
    render(&block, QSize(400, 0));
    KVNumericText* value = block.valueText();
    const int wide = KVText::textWidth(value->font(), "314.7 MB");
    const int narrow = KVText::textWidth(value->font(), "1 GB");
    ASSERT_GE(value->width(), wide);
    KVMotion::setAnimationsEnabled(true);

    block.setValue("1 GB");
    QApplication::processEvents();
    ASSERT_TRUE(value->isRolling());
    for (int step = 0; value->isRolling() && step < 20; ++step) {
        EXPECT_GE(value->width(), wide) << "the leaving text has its room, " << step * 50 << " ms in";
        driver.advanceBy(50);
        QApplication::processEvents();
    }
    EXPECT_FALSE(value->isRolling());
    QApplication::processEvents();
    EXPECT_EQ(value->width(), narrow) << "the room goes with the roll";

    block.setValue("314.7 MB");
    QApplication::processEvents();
    EXPECT_TRUE(value->isRolling());
    EXPECT_GE(value->width(), wide) << "a wider text has its room from the start";
    KVMotion::setAnimationsEnabled(false);
}

TEST_F(FigureViewTest, NumericTextKeepsThePicturesOfRollingCharactersButNotOfWholeLines)
{
    // A figure that changes its length rolls out and in as whole lines;
    // one of the same length rolls the characters that changed. Only the
    // characters come back often enough to be kept in the shared cache.
    QPixmapCache::clear();
    KVNumericText text("9%", KVFont::body(), KVColor::textPrimary);
    const QSize wide(300, text.sizeHint().height());
    render(&text, wide);
    const QString style = QStringLiteral("KVNumericText/") + text.font().key() + QLatin1Char('/')
                          + QString::number(QColor(KVColor::textPrimary).rgba(), 16) + QLatin1Char('/')
                          + QString::number(text.devicePixelRatioF()) + QLatin1Char('/');
    // A character's picture is kept for each 64th of a pixel it is drawn
    // at, as the text at rest places it ("0@-16").
    const auto kept = [&style](const QString& shown) {
        QPixmap picture;
        for (int step = -32; step <= 32; ++step) {
            const QString at = step == 0 ? QString() : QStringLiteral("@") + QString::number(step);
            if (QPixmapCache::find(style + shown + at, &picture))
                return true;
        }
        return false;
    };
    SteppedAnimationDriver driver;
    const auto rollTo = [&text, &driver](const QString& next) {
        text.setText(next);
        driver.stepUntil([&] { return !text.isRolling(); });
        QApplication::processEvents();
    };
    KVMotion::setAnimationsEnabled(true);
    rollTo("10%");
    rollTo("11%");
    KVMotion::setAnimationsEnabled(false);
    ASSERT_FALSE(text.isRolling());
    EXPECT_TRUE(kept("0")) << "the character that left";
    EXPECT_TRUE(kept("1")) << "the character that arrived";
    EXPECT_FALSE(kept("9%"));
    EXPECT_FALSE(kept("10%"));

    KVNumericText still("11%", KVFont::body(), KVColor::textPrimary);
    EXPECT_EQ(render(&text, wide), render(&still, wide)) << "the roll ends as the figure drawn at once";
}

// A roll repaints the characters that move and nothing else: "42%" to
// "47%" repaints the last digit's column, not the "4" or the "%" that stay.
// At every frame the window shows what a whole repaint of the figure draws,
// for a roll of one character, of a whole line ("9%" to "10%") and of one
// cut short by the next change.
TEST_F(FigureViewTest, NumericTextRollRepaintsOnlyTheCharactersThatMove)
{
    SteppedAnimationDriver driver;
    auto* block = new KVMetricBlock("CPU", QString("cpu"), "42%", std::nullopt, KVColor::textPrimary,
                                    KVMetricBlock::Size::large, {{"User", "30%"}, {"System", "12%"}});
    auto* panel = new KVPanel(true, 16, block);
    block->setBackdrop(KVBackdrop([panel] { return panel->surfaceColor(); }));
    std::unique_ptr<QWidget> owner(panel);
    render(panel, QSize(260, 0));
    QApplication::processEvents();
    KVNumericText* value = block->valueText();
    const QFontMetrics metrics(value->font());
    EventLog paints(value, QEvent::Paint);
    const auto shown = [&] {
        const QImage window = panel->screen()->grabWindow(panel->winId()).toImage();
        return window.copy(QRect(value->mapTo(panel, QPoint(0, 0)), value->size()))
            .convertToFormat(QImage::Format_RGB32);
    };
    // Steps the roll frame by frame, comparing what the window shows with
    // a whole repaint; the rectangles the frames repainted.
    const auto rollTo = [&](const QString& text, int frames) {
        paints.paintRects.clear();
        QList<QRect> repainted;
        block->setValue(text);
        QApplication::processEvents();
        for (int frame = 0;; ++frame) {
            repainted << paints.paintRects;
            const QImage whole = value->grab().toImage().convertToFormat(QImage::Format_RGB32);
            paints.paintRects.clear();
            EXPECT_EQ(shown(), whole) << text.toStdString() << ", frame " << frame;
            if (frame == frames || !value->isRolling())
                break;
            driver.advanceBy(KVMotion::smallMotionFrameMs);
            QApplication::processEvents();
        }
        return repainted;
    };
    KVMotion::setAnimationsEnabled(true);
    const QList<QRect> digit = rollTo("47%", 20);
    EXPECT_FALSE(value->isRolling());
    ASSERT_GE(digit.size(), 3) << "a roll of several frames";
    const int from = metrics.horizontalAdvance("4") - metrics.height() / 4 - 1;
    const int to = metrics.horizontalAdvance("47") + metrics.height() / 4 + 1;
    for (const QRect& rect : digit) {
        EXPECT_GE(rect.left(), from) << "the 4 that stays was repainted";
        EXPECT_LE(rect.right(), to) << "the % that stays was repainted";
    }
    rollTo("9%", 20);
    rollTo("10%", 20);
    rollTo("11%", 2);
    rollTo("12%", 20);
    KVMotion::setAnimationsEnabled(false);
    EXPECT_FALSE(value->isRolling());
}

TEST_F(FigureViewTest, FiguresOnAPanelPaintItsSurfaceUnderThemselvesAndRepaintAlone)
{
    // Two tiles alike, one whose figures paint the panel's surface under
    // themselves: they must look the same, at rest and hovered, and a roll
    // or a chart's motion in the second must repaint its figure alone.
    const auto tile = [](bool backdrop) {
        auto* block = new KVMetricBlock("Disk", QString("storage"), "12", QString("MB/s"), KVColor::textPrimary,
                                        KVMetricBlock::Size::large, {{"Read", "1.2 MB/s"}, {"Write", "10 MB/s"}},
                                        new KVBarGraph({3, 5, 1, 8, 2}, KVColor::warning, 20));
        auto* panel = new KVPanel(true, 16, block);
        if (backdrop)
            block->setBackdrop(KVBackdrop([panel] { return panel->surfaceColor(); }));
        return std::pair{panel, block};
    };
    const auto [plainPanel, plainBlock] = tile(false);
    const auto [panel, block] = tile(true);
    std::unique_ptr<QWidget> plainOwner(plainPanel);
    std::unique_ptr<QWidget> owner(panel);
    const QSize size(260, 0);
    EXPECT_TRUE(block->valueText()->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_TRUE(block->chart()->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(render(panel, size), render(plainPanel, size)) << "at rest";
    plainPanel->hover()->setHovered(true);
    panel->hover()->setHovered(true);
    EXPECT_EQ(render(panel, size), render(plainPanel, size)) << "hovered: the figures follow the surface";
    block->setDetails({{"Read", "1.2 MB/s"}, {"Write", "10 MB/s"}, {"Queue", "3"}});
    ASSERT_TRUE(block->detailValue("Queue"));
    EXPECT_TRUE(block->detailValue("Queue")->testAttribute(Qt::WA_OpaquePaintEvent)) << "a detail added later";
    block->setChart(new KVSparkLine({0.2, 0.9}, KVColor::blue));
    EXPECT_TRUE(block->chart()->testAttribute(Qt::WA_OpaquePaintEvent)) << "a chart set later";
    block->setChart(new KVBarGraph({3, 5, 1, 8, 2}, KVColor::warning, 20));
    block->setDetails({{"Read", "1.2 MB/s"}, {"Write", "10 MB/s"}});
    render(panel, size);

    EventLog panelPaints(panel, QEvent::Paint);
    EventLog blockPaints(block, QEvent::Paint);
    EventLog valuePaints(block->valueText(), QEvent::Paint);
    KVMotion::setAnimationsEnabled(true);
    SteppedAnimationDriver driver;
    block->setValue("13");
    block->setDetails({{"Read", "512 KB/s"}, {"Write", "10 MB/s"}});
    static_cast<KVBarGraph*>(block->chart())->setValues({3, 5, 1, 8, 2, 7});
    // The roll and the chart's motion, to their ends.
    driver.stepFor(400);
    driver.stepUntil([&] { return !block->valueText()->isRolling(); });
    QApplication::processEvents();
    KVMotion::setAnimationsEnabled(false);
    EXPECT_GT(valuePaints.count, 1) << "the value rolled";
    EXPECT_EQ(panelPaints.count, 0) << "the panel under the figures was not repainted";
    EXPECT_EQ(blockPaints.count, 0);
}

// What the window shows of a hovered tile whose figures paint its surface
// under themselves: at every step of the highlight, there and back, the
// surface of that step behind the figures too, never a patch of the one it
// left (a repaint of the panel alone leaves out its opaque figures).
TEST_F(FigureViewTest, FiguresOnAHoveredPanelFollowItsSurfaceInTheWindowAtEveryStep)
{
    SteppedAnimationDriver driver;
    auto* block = new KVMetricBlock("Memory", QString("memorychip"), "6.2", QString("GB used"), KVColor::purple,
                                    KVMetricBlock::Size::large, {{"Used", "39%"}, {"Available", "9.8 GB"}},
                                    new KVSparkLine({0.3, 0.35, 0.4}, KVColor::purple, KVSparkLine::Domain{0.0, 1.0}));
    auto* panel = new KVPanel(true, 16, block);
    block->setBackdrop(KVBackdrop([panel] { return panel->surfaceColor(); }));
    std::unique_ptr<QWidget> owner(panel);
    render(panel, QSize(260, 0));
    KVMotion::setAnimationsEnabled(true);
    const auto inside = [&] {
        const QImage shown = panel->screen()->grabWindow(panel->winId()).toImage();
        const qreal ratio = shown.devicePixelRatio();
        const QRect content = panel->rect().adjusted(KVPanel::cornerRadius, KVPanel::cornerRadius,
                                                     -KVPanel::cornerRadius, -KVPanel::cornerRadius);
        return shown.copy(QRect(content.topLeft() * ratio, content.size() * ratio));
    };
    // The pixels of the surface at rest: the panel's own and those the
    // figures paint under themselves.
    QApplication::processEvents();
    const QImage atRest = inside();
    QList<QPoint> surface;
    for (int y = 0; y < atRest.height(); ++y)
        for (int x = 0; x < atRest.width(); ++x)
            if (atRest.pixelColor(x, y).rgb() == QColor(KVColor::surface).rgb())
                surface << QPoint(x, y);
    ASSERT_GT(surface.size(), 1000);
    // Each of them shows the surface of the step, there and back.
    for (const bool in : {true, false}) {
        in ? enter(panel) : leave(panel);
        int steps = 0;
        do {
            driver.advanceBy(16);
            QApplication::processEvents();
            ++steps;
            const QImage shown = inside();
            const QRgb now = panel->surfaceColor().rgb();
            const qsizetype stale =
                std::count_if(surface.begin(), surface.end(), [&](QPoint p) { return shown.pixel(p) != now; });
            EXPECT_EQ(stale, 0) << (in ? "hovered" : "left") << " at " << panel->hover()->amount();
        } while (panel->hover()->amount() != (in ? 1.0 : 0.0) && steps < 100);
        EXPECT_GT(steps, 2) << "a motion, not a jump";
    }
    KVMotion::setAnimationsEnabled(false);
}

TEST_F(FigureViewTest, MotionsRunOnlyForWhatCanBeSeen)
{
    struct Spark : KVSparkLine {
        using KVSparkLine::KVSparkLine;
        bool moving() const { return motion->isRunning(); }
    };
    // A figure and a chart in a scrolling column, the figure below the fold.
    QScrollArea area;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    auto* chart = new Spark({0.5, 0.5, 0.5}, KVColor::blue, KVSparkLine::Domain{0.0, 1.0});
    layout->addWidget(chart);
    layout->addSpacing(2000);
    auto* figure = new KVNumericText("12%", KVFont::body(), KVColor::textPrimary);
    layout->addWidget(figure);
    area.setWidget(column);
    area.setWidgetResizable(true);
    render(&area, QSize(300, 200));
    KVMotion::setAnimationsEnabled(true);

    figure->setText("13%");
    EXPECT_FALSE(figure->isRolling()) << "scrolled out of view: at once";
    EXPECT_EQ(figure->text(), QStringLiteral("13%"));
    area.ensureWidgetVisible(figure);
    QApplication::processEvents();
    figure->setText("14%");
    EXPECT_TRUE(figure->isRolling()) << "in view: it rolls";

    // 32 points high over a domain of 1: a change of 0.01 moves the line by
    // a third of a pixel, a change of 0.2 by six.
    area.ensureWidgetVisible(chart);
    QApplication::processEvents();
    chart->setValues({0.5, 0.5, 0.51});
    EXPECT_FALSE(chart->moving()) << "less than a pixel: shown at once";
    EXPECT_EQ(chart->shownPoints().values.back(), 0.51);
    chart->setValues({0.5, 0.5, 0.71});
    EXPECT_TRUE(chart->moving());
    KVMotion::setAnimationsEnabled(false);
}

// Where a figure stands is judged once it is laid out: a figure set while a
// layout over it is still to be redone rolls as it will show, and one that
// is laid out out of view appears at once, even when its own new width asks
// for a new layout.
TEST_F(FigureViewTest, AFigureSetBeforeItsLayoutRollsAsItWillShow)
{
    // A figure in a scrolling column, below a gap that can close.
    QScrollArea area;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    auto* gap = new QSpacerItem(0, 2000, QSizePolicy::Minimum, QSizePolicy::Fixed);
    layout->addItem(gap);
    auto* figure = new KVNumericText("12%", KVFont::body(), KVColor::textPrimary);
    layout->addWidget(figure);
    layout->addStretch(1);
    area.setWidget(column);
    area.setWidgetResizable(true);
    render(&area, QSize(300, 200));
    const auto setGap = [&](int height) {
        gap->changeSize(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
        layout->invalidate();
    };
    KVMotion::setAnimationsEnabled(true);

    struct Case {
        const char* what;
        int gapBefore; // laid out
        int gapAfter;  // still to be laid out as the figure is set
        QString text;
        bool rolls;
    };
    const QList<Case> cases = {
        {"laid out in view", 0, 0, "13%", true},
        {"laid out below the fold", 2000, 2000, "14%", false},
        {"below the fold, its own width changing", 2000, 2000, "1,234%", false},
        {"below the fold until the layout due moves it up", 2000, 0, "15%", true},
    };
    for (const Case& c : cases) {
        setGap(c.gapBefore);
        render(&area, QSize(300, 200));
        ASSERT_FALSE(KVAnimation::awaitsLayout(figure)) << c.what;
        if (c.gapAfter != c.gapBefore)
            setGap(c.gapAfter);
        ASSERT_EQ(KVAnimation::awaitsLayout(figure), c.gapAfter != c.gapBefore) << c.what;
        const bool inViewBefore = !figure->visibleRegion().isEmpty();

        figure->setText(c.text);

        EXPECT_EQ(figure->isRolling(), c.rolls) << c.what << " (in view before: " << inViewBefore << ")";
        EXPECT_EQ(figure->text(), c.text) << c.what;
        figure->showText(c.text);
    }
    KVMotion::setAnimationsEnabled(false);
}

TEST_F(FigureViewTest, BarGraphMotionRepaintsOnlyTheBarsThatMove)
{
    // Ten slots, the newest value rising under the same scale: one bar moves.
    KVBarGraph graph({8, 0, 0, 4}, KVColor::warning, 10);
    render(&graph, QSize(200, KVChart::chartHeight));
    EventLog paints(&graph, QEvent::Paint);
    KVMotion::setAnimationsEnabled(true);
    SteppedAnimationDriver driver;
    graph.setValues({8, 0, 0, 6});
    // The chart's motion, to its end.
    driver.stepFor(600);
    KVMotion::setAnimationsEnabled(false);
    ASSERT_FALSE(paints.paintRects.isEmpty());
    const std::vector<KVBarGraph::Bar> bars = KVBarGraph::bars({8, 0, 0, 6}, 10, QSizeF(200, KVChart::chartHeight));
    const QRectF moving = bars.back().rect;
    for (const QRect& rect : std::as_const(paints.paintRects)) {
        EXPECT_GE(rect.left(), int(moving.left()) - 1) << "a frame repainted from " << rect.left();
        EXPECT_LE(rect.right(), int(moving.right()) + 1);
    }
    KVBarGraph still({8, 0, 0, 6}, KVColor::warning, 10);
    EXPECT_EQ(render(&graph, QSize(200, KVChart::chartHeight)), render(&still, QSize(200, KVChart::chartHeight)))
        << "the motion ends as the bars drawn at once";
}

TEST_F(FigureViewTest, MetricBlockRollsChangedValuesOnly)
{
    KVMetricBlock block("Memory", std::nullopt, "12", QString("GB"), KVColor::textPrimary, KVMetricBlock::Size::large,
                        {{"Used", "70%"}, {"Total", "16 GB"}});
    render(&block, QSize(240, 0));
    KVNumericText* used = block.detailValue("Used");
    KVMotion::setAnimationsEnabled(true);
    block.setLabel("Memory in use");
    block.setValue("12");
    EXPECT_FALSE(block.valueText()->isRolling()) << "the same value does not move";
    block.setValue("13");
    EXPECT_TRUE(block.valueText()->isRolling());

    block.setDetails({{"Used", "71%"}, {"Total", "16 GB"}, {"Free", "4 GB"}});
    EXPECT_EQ(block.detailValue("Used"), used) << "a detail keeps its place by its label";
    EXPECT_TRUE(used->isRolling());
    EXPECT_FALSE(block.detailValue("Total")->isRolling());
    EXPECT_FALSE(block.detailValue("Free")->isRolling()) << "a new detail appears without rolling";
    EXPECT_EQ(used->text(), QStringLiteral("71%"));
    block.setDetails({});
    EXPECT_EQ(block.detailValue("Used"), nullptr);
    EXPECT_FALSE(block.detailGrid()->isVisibleTo(&block));
}

TEST_F(FigureViewTest, ChartsAreHiddenFromScreenReadersUnlessLabelled)
{
    KVBarGraph bars(std::vector<double>(50, 1.0), KVColor::blue, 10);
    KVSparkLine line({}, KVColor::accent);
    render(&bars);
    render(&line);
    for (QWidget* chart : std::initializer_list<QWidget*>{&bars, &line}) {
        QAccessibleInterface* iface = accessible(chart);
        EXPECT_TRUE(iface->state().invisible);
        EXPECT_TRUE(iface->text(QAccessible::Name).isEmpty());
    }
    bars.setAccessibilityLabel(QString("Disk activity"));
    EXPECT_FALSE(accessible(&bars)->state().invisible);
    EXPECT_EQ(accessible(&bars)->role(), QAccessible::Chart);
    EXPECT_EQ(accessible(&bars)->text(QAccessible::Name), QStringLiteral("Disk activity, 50 samples"))
        << "every sample counts, not only the ten drawn";
    bars.setValues({1, 2, 3});
    EXPECT_EQ(accessible(&bars)->text(QAccessible::Name), QStringLiteral("Disk activity, 3 samples"));
    bars.setAccessibilityLabel(std::nullopt);
    EXPECT_TRUE(accessible(&bars)->state().invisible);

    KVSparkLine labelled({}, KVColor::accent, std::nullopt, QString("Free space"));
    render(&labelled);
    EXPECT_EQ(accessible(&labelled)->text(QAccessible::Name), QStringLiteral("Free space, 0 samples"));
}

TEST_F(FigureViewTest, BarGraphDrawsBarsAndStubsFromTheBottom)
{
    KVBarGraph graph({0.5}, KVColor::blue, 2);
    const QImage image = render(&graph, QSize(42, 100));
    EXPECT_EQ(graph.height(), 32);
    // Slot 0 is an empty stub, slot 1 a bar 16 high; each bar is 20 wide.
    EXPECT_PRED2(sameColour, at(image, 10, 31), KVColor::surfaceRaised);
    EXPECT_PRED2(sameColour, at(image, 10, 26), KVColor::background);
    EXPECT_PRED2(sameColour, at(image, 32, 24), KVColor::blue);
    EXPECT_PRED2(sameColour, at(image, 32, 12), KVColor::background);
    EXPECT_PRED2(sameColour, at(image, 21, 28), KVColor::background) << "2 points between bars";
}

TEST_F(FigureViewTest, SparkLineDrawsALineOverItsArea)
{
    // One value: a flat line at mid height (y 16, 1.5 thick) over its area.
    KVSparkLine flat({7}, KVColor::safe);
    const QImage image = render(&flat, QSize(100, 32));
    const QColor area = over(KVColor::withOpacity(KVColor::safe, 0.15), KVColor::background);
    EXPECT_TRUE(near(at(image, 50, 15), over(KVColor::withOpacity(KVColor::safe, 0.75), KVColor::background), 8));
    EXPECT_TRUE(near(at(image, 50, 16), over(KVColor::withOpacity(KVColor::safe, 0.75), area), 8));
    EXPECT_PRED2(sameColour, at(image, 50, 28), area);
    EXPECT_PRED2(sameColour, at(image, 50, 6), KVColor::background);

    KVSparkLine empty({}, KVColor::safe);
    const QImage nothing = render(&empty, QSize(100, 32));
    EXPECT_EQ(empty.height(), 32) << "an empty chart keeps its height";
    EXPECT_PRED2(sameColour, at(nothing, 50, 28), KVColor::background);

    // Beyond the domain: held to the edges, and drawn whole there.
    KVSparkLine edges({150, 150, -5, -5}, KVColor::accent, KVSparkLine::Domain{0, 100});
    const QImage clamped = render(&edges, QSize(99, 32));
    EXPECT_PRED2(sameColour, at(clamped, 15, 0), KVColor::accent) << "the top edge";
    EXPECT_PRED2(sameColour, at(clamped, 85, 31), KVColor::accent) << "the bottom edge";

    // On a backdrop of the colour beneath, the area is filled with the
    // blend straight away: the same picture, within the rounding of a blend.
    for (const std::vector<double>& values : {std::vector<double>{7}, {3, 9, 1, 4, 4, 8}, {0, 5, 0}}) {
        KVSparkLine plain(values, KVColor::purple);
        KVSparkLine onSurface(values, KVColor::purple);
        onSurface.setBackdrop(KVBackdrop([] { return KVColor::background; }));
        const QImage expected = render(&plain, QSize(120, 32));
        const QImage drawn = render(&onSurface, QSize(120, 32));
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 120; ++x) {
                if (!near(at(drawn, x, y), at(expected, x, y), 2)) {
                    ADD_FAILURE() << values.size() << " values: " << x << "," << y << " is "
                                  << qPrintable(at(drawn, x, y).name()) << ", not "
                                  << qPrintable(at(expected, x, y).name());
                    return;
                }
            }
        }
    }
}

TEST_F(FigureViewTest, SparkLineGrowsANewPointOutOfTheOldLastOne)
{
    KVSparkLine line({0, 10}, KVColor::accent, KVSparkLine::Domain{0, 10});
    KVMotion::setAnimationsEnabled(true);
    line.setValues({0, 10, 5});
    // The motion starts from the old line drawn with its last point repeated
    // to the new count: its first frame, one frame interval in, has the new
    // point on its way down from there.
    const double first = KVMotion::chart.valueAt(double(KVMotion::smallMotionFrameMs) / KVMotion::chart.durationMs());
    const KVAnimatableVector shown = line.shownPoints();
    ASSERT_EQ(shown.values.size(), 3U);
    EXPECT_DOUBLE_EQ(shown.values[0], 0.0);
    EXPECT_DOUBLE_EQ(shown.values[1], 1.0);
    EXPECT_DOUBLE_EQ(shown.values[2], 1.0 - 0.5 * first);
    KVMotion::setAnimationsEnabled(false);
    line.setValues({0, 10, 5, 0});
    EXPECT_EQ(line.shownPoints(), (KVAnimatableVector{{0, 1, 0.5, 0}}));
}

TEST_F(FigureViewTest, StorageBarForgetsAHoveredSegmentThatIsGone)
{
    KVSegmentedStorageBar bar(twoSegments(), 100);
    render(&bar, QSize(200, 0));
    bar.pointerEntered("Applications");
    // The pointer stays on a segment that the next list keeps.
    bar.setSegments({{"Applications", 30, KVColor::categoryApplications}, {"Free", 70, KVColor::safe}});
    EXPECT_EQ(bar.hoveredID(), QString("Applications"));

    // Its segment goes away under the pointer: nothing stays dimmed.
    bar.setSegments({{"Documents", 30, KVColor::categoryDocuments}, {"Free", 70, KVColor::safe}});
    EXPECT_EQ(bar.hoveredID(), std::nullopt);
    const QImage image = render(&bar, QSize(200, 0));
    EXPECT_PRED2(sameColour, image.pixelColor(150, 4), KVColor::safe) << "Free is not dimmed";
}

TEST_F(FigureViewTest, ChartsWithGapsInTheirHistoryDoNotRestartForTheSameValues)
{
    // A chart whose history holds a missing reading (NaN) is given the same
    // history again, as a screen does on every refresh.
    struct Probe : KVBarGraph {
        using KVBarGraph::KVBarGraph;
        bool moving() const { return motion->isRunning(); }
    };
    const double gap = std::nan("");
    Probe graph({1, gap, 3}, KVColor::accent, 10);
    KVMotion::setAnimationsEnabled(true);
    graph.setValues({1, gap, 3});
    EXPECT_FALSE(graph.moving()) << "the same values: no motion";
    graph.setValues({1, gap, 4});
    EXPECT_TRUE(graph.moving()) << "new values still move";
    KVMotion::setAnimationsEnabled(false);
}

TEST_F(FigureViewTest, StorageBarHoverFollowsEnterAndLeave)
{
    KVSegmentedStorageBar bar(twoSegments(), 100);
    bar.pointerEntered("Applications");
    bar.pointerEntered("Free");
    bar.pointerLeft("Applications");
    EXPECT_EQ(bar.hoveredID(), QString("Free")) << "a late leave of A keeps B";
    bar.pointerLeft("Free");
    EXPECT_EQ(bar.hoveredID(), std::nullopt);

    // The same through the pointer over the bar: 100 points, 98 shared.
    render(&bar, QSize(100, 0));
    moveTo(bar.bar(), {10, 4});
    EXPECT_EQ(bar.hoveredID(), QString("Applications"));
    moveTo(bar.bar(), {80, 4});
    EXPECT_EQ(bar.hoveredID(), QString("Free"));
    moveTo(bar.bar(), {40.5, 4});
    EXPECT_EQ(bar.hoveredID(), std::nullopt) << "the gap belongs to no segment";
    moveTo(bar.bar(), {80, 4});
    leave(bar.bar());
    EXPECT_EQ(bar.hoveredID(), std::nullopt);
}

TEST_F(FigureViewTest, StorageBarHighlightsOneSegmentAndDimsTheRest)
{
    KVSegmentedStorageBar bar(twoSegments(), 100, KVSegmentedStorageBar::Height::large);
    auto pixel = [&](int x) { return at(render(&bar, QSize(100, 0)), x, 7); };
    EXPECT_PRED2(sameColour, pixel(20), KVColor::categoryApplications);
    EXPECT_PRED2(sameColour, pixel(80), KVColor::safe);

    enter(bar.legendEntry(0));
    EXPECT_PRED2(sameColour, pixel(20), over(KVColor::withOpacity(Qt::white, 0.28), KVColor::categoryApplications));
    EXPECT_PRED2(sameColour, pixel(80), over(KVColor::withOpacity(KVColor::safe, 0.55), KVColor::surfaceRaised));
    leave(bar.legendEntry(0));

    enter(bar.legendEntry(1)); // the 0-byte segment: no highlight, all dimmed
    EXPECT_PRED2(sameColour, pixel(20),
                 over(KVColor::withOpacity(KVColor::categoryApplications, 0.55), KVColor::surfaceRaised));
    EXPECT_PRED2(sameColour, pixel(80), over(KVColor::withOpacity(KVColor::safe, 0.55), KVColor::surfaceRaised));
}

TEST_F(FigureViewTest, StorageBarLegendEntryColoursItsLabelWhilePointedAt)
{
    KVSegmentedStorageBar bar(twoSegments(), 100);
    render(&bar, QSize(400, 0));
    auto label = [&](int i) { return bar.legendEntry(i)->findChild<KVElidedLabel*>(); };
    EXPECT_EQ(label(0)->color(), KVColor::textSecondary);
    moveTo(bar.bar(), {10, 4});
    EXPECT_EQ(label(0)->color(), KVColor::textPrimary) << "pointing at the bar lights the legend";
    EXPECT_EQ(label(2)->color(), KVColor::textSecondary);
    leave(bar.bar());
    EXPECT_EQ(label(0)->color(), KVColor::textSecondary);
}

TEST_F(FigureViewTest, StorageBarReportsClickedSegments)
{
    KVSegmentedStorageBar bar(twoSegments(), 100);
    render(&bar, QSize(100, 0));
    clickAt(bar.bar(), {10, 4}); // nothing connected: nothing happens
    std::vector<KVStorageSegment> selected;
    QObject::connect(&bar, &KVSegmentedStorageBar::segmentSelected,
                     [&](const KVStorageSegment& segment) { selected.push_back(segment); });
    clickAt(bar.bar(), {80, 4});
    clickAt(bar.bar(), {40.5, 4}); // the gap
    click(bar.legendEntry(1));
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0], twoSegments()[2]);
    EXPECT_EQ(selected[1], twoSegments()[1]) << "the legend entry of a 0-byte segment";

    // A press on one segment released on another is no click.
    const QPointF from(10, 4);
    QMouseEvent press(QEvent::MouseButtonPress, from, bar.bar()->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(bar.bar(), &press);
    const QPointF to(80, 4);
    QMouseEvent release(QEvent::MouseButtonRelease, to, bar.bar()->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(bar.bar(), &release);
    EXPECT_EQ(selected.size(), 2u);
}

TEST_F(FigureViewTest, StorageBarToolTipsAndScreenReaderTexts)
{
    KVSegmentedStorageBar bar(twoSegments(), 100);
    render(&bar, QSize(200, 0));
    EXPECT_EQ(plain(bar.legendEntry(2)->toolTip()), QStringLiteral("Free · 58 bytes · 58%"));
    EXPECT_EQ(plain(bar.legendEntry(1)->toolTip()), QStringLiteral("Not yet measured · 0 B · 0%"));

    const QPoint point(150, 4);
    QHelpEvent help(QEvent::ToolTip, point, bar.bar()->mapToGlobal(point));
    QApplication::sendEvent(bar.bar(), &help);
    EXPECT_EQ(plain(QToolTip::text()), QStringLiteral("Free · 58 bytes · 58%"));
    QToolTip::hideText();

    QAccessibleInterface* iface = accessible(bar.bar());
    EXPECT_EQ(iface->text(QAccessible::Name),
              QStringLiteral("Applications 40 bytes, Not yet measured 0 B, Free 58 bytes"));
    EXPECT_EQ(iface->childCount(), 0);
    EXPECT_EQ(accessible(bar.legendEntry(2))->text(QAccessible::Name), QStringLiteral("Free, 58 bytes"));
}

TEST_F(FigureViewTest, StorageBarLegendColumnsAndUpdates)
{
    KVSegmentedStorageBar bar(twoSegments(), 100, KVSegmentedStorageBar::Height::regular, true, 0);
    render(&bar, QSize(300, 0));
    EXPECT_EQ(bar.bar()->height(), 8);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bar.legendEntry(i)->x(), 0) << "0 columns lay out as one";
    EXPECT_EQ(bar.legendEntry(0)->mapTo(&bar, QPoint()).y(), 8 + 12);

    bar.setLegendColumns(3);
    bar.setHeight(KVSegmentedStorageBar::Height::large);
    render(&bar, QSize(300, 0));
    EXPECT_EQ(bar.bar()->height(), 14);
    EXPECT_EQ(bar.legendEntry(1)->x(), bar.legendEntry(0)->width() + 8);
    EXPECT_EQ(bar.legendEntry(2)->y(), bar.legendEntry(0)->y());

    QWidget* free = bar.legendEntry(2);
    bar.setSegments({{"Free", 70, KVColor::safe}, {"Applications", 30, KVColor::blue}});
    EXPECT_EQ(bar.legendEntry(0), free) << "entries follow their segment";
    EXPECT_EQ(bar.legendEntry(2), nullptr);
    EXPECT_EQ(plain(free->toolTip()), QStringLiteral("Free · 70 bytes · 70%"));
    bar.setShowsLegend(false);
    EXPECT_FALSE(bar.legend()->isVisibleTo(&bar));
}

TEST_F(FigureViewTest, NumericTextAtRestDrawsItsTextAsAPlainTextDrawingWould)
{
    // The text at rest is laid out once and then only drawn: it must land on
    // the pixels a centred drawText() of the same text gives.
    const QFont fonts[] = {KVFont::body(), KVFont::display(), KVFont::title(), KVFont::caption()};
    for (const QFont& font : fonts) {
        for (const QString& figure : {QStringLiteral("12.4"), QStringLiteral("1,024 MB/s"), QStringLiteral("0 B")}) {
            for (const int height : {QFontMetrics(font).height(), QFontMetrics(font).height() + 7}) {
                KVNumericText text(figure, font, KVColor::purple);
                const QSize slot(160, height);
                const QImage drawn = render(&text, slot);

                QWidget plain;
                QImage expected = render(&plain, slot);
                {
                    QPainter painter(&expected);
                    painter.setFont(font);
                    painter.setPen(KVColor::purple);
                    const QRect box = KVNumericText::textBox(slot, QFontMetrics(font).height());
                    painter.setClipRect(box);
                    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                                     QFontMetrics(font).elidedText(figure, Qt::ElideRight, slot.width()));
                }
                EXPECT_EQ(drawn, expected)
                    << qPrintable(figure) << " in " << qPrintable(font.key()) << " in a slot " << height << " high";
            }
        }
    }
}

TEST_F(FigureViewTest, BarGraphDrawsEachBarAsAFillOfItsOwnWould)
{
    // The bars of one colour are filled as one shape: the picture must be
    // the one a rounded fill per bar gives.
    std::vector<double> values;
    for (int i = 0; i < 40; ++i)
        values.push_back(i % 7 == 0 ? 0.0 : 3e6 + 2.5e6 * std::sin(i * 0.7));
    for (const QSize size : {QSize(208, 32), QSize(95, 32), QSize(480, 32)}) {
        KVBarGraph graph(values, KVColor::warning, KVBarGraph::defaultCapacity);
        const QImage drawn = render(&graph, size);

        QWidget plain;
        QImage expected = render(&plain, size);
        {
            QPainter painter(&expected);
            for (const KVBarGraph::Bar& bar : KVBarGraph::bars(values, KVBarGraph::defaultCapacity, size))
                KVPainter::fill(painter, bar.rect, bar.rect.width() / 2.0,
                                bar.holdsValue ? KVColor::warning : KVColor::surfaceRaised);
        }
        EXPECT_EQ(drawn, expected) << size.width() << " wide";
    }
}

TEST_F(FigureViewTest, BarGraphOnABackdropDrawsTheBarsItsFillsWould)
{
    // On a backdrop a moving bar is put together from pictures of its
    // parts: the result must be the rounded fill on that surface, for bars
    // of every height (short ones, ones whose top falls between pixels), at
    // several widths. Its top is placed on eighths of a pixel while it
    // moves: a top edge pixel may differ by a few levels, where a misplaced
    // part would differ by a bar. At rest it is the fill exactly.
    const auto largestDifference = [](const QImage& a, const QImage& b) {
        if (a.size() != b.size())
            return 255;
        int largest = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const QColor p = a.pixelColor(x, y);
                const QColor q = b.pixelColor(x, y);
                largest = std::max({largest, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                    std::abs(p.blue() - q.blue())});
            }
        }
        return largest;
    };
    std::vector<double> values;
    for (int i = 0; i < 50; ++i)
        values.push_back(i % 9 == 0 ? 0.0 : 3e6 + 2.9e6 * std::sin(i * 0.37));
    const QColor surface = KVColor::surface;
    const auto expectedPicture = [&](const std::vector<KVBarGraph::Bar>& bars, QSize size) {
        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(surface);
        QPainter painter(&expected);
        for (const KVBarGraph::Bar& bar : bars)
            KVPainter::fill(painter, bar.rect, bar.rect.width() / 2.0,
                            bar.holdsValue ? KVColor::warning : KVColor::surfaceRaised);
        return expected;
    };
    const auto drawnPicture = [](KVBarGraph& graph, QSize size) {
        graph.resize(size);
        QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::black);
        graph.render(&drawn);
        return drawn;
    };
    // An eighth of a pixel of coverage.
    constexpr int edgeTolerance = 255 / 8 + 1;
    // Heights between those of two sample lists, as a motion shows them.
    struct Moving : KVBarGraph {
        using KVBarGraph::KVBarGraph;
        void showAt(double t) { motion->jumpTo(t); }
    };
    std::vector<double> next(values.begin() + 1, values.end());
    next.push_back(5.1e6);
    for (const QSize size : {QSize(208, 32), QSize(95, 32), QSize(480, 32), QSize(331, 32)}) {
        Moving graph(values, KVColor::warning, KVBarGraph::defaultCapacity);
        graph.setBackdrop(KVBackdrop([surface] { return surface; }));
        graph.resize(size);
        KVMotion::setAnimationsEnabled(true);
        graph.setValues(next);
        KVMotion::setAnimationsEnabled(false);
        const std::vector<KVBarGraph::Bar> from = KVBarGraph::bars(values, KVBarGraph::defaultCapacity, size);
        const std::vector<KVBarGraph::Bar> to = KVBarGraph::bars(next, KVBarGraph::defaultCapacity, size);
        for (const double t : {0.13, 0.5, 0.77, 1.0}) {
            graph.showAt(t);
            std::vector<KVBarGraph::Bar> between = to;
            for (size_t i = 0; i < between.size(); ++i) {
                const double h = from[i].rect.height() + (to[i].rect.height() - from[i].rect.height()) * t;
                between[i].rect.setTop(between[i].rect.bottom() - h);
            }
            const int difference = largestDifference(drawnPicture(graph, size), expectedPicture(between, size));
            if (t < 1.0)
                EXPECT_LE(difference, edgeTolerance) << size.width() << " wide at " << t;
            else
                EXPECT_EQ(difference, 0) << size.width() << " wide, at rest";
        }
    }
}

// Legend entries made ahead serve only the segments they were made for: the
// legend after the update looks and moves as one whose entries were made
// then (a new entry shows its figure still), and those not taken go.
TEST_F(FigureViewTest, StorageLegendEntriesMadeAheadServeOnlyTheirOwnSegment)
{
    const auto figure = [](QWidget* entry) { return entry->findChild<KVNumericText*>(); };
    const std::vector<KVStorageSegment> ahead = {{"Applications", 30, KVColor::categoryApplications},
                                                 {"Documents", 20, KVColor::categoryDocuments},
                                                 {"Media", 10, KVColor::categoryMedia},
                                                 {"Free", 70, KVColor::safe}};
    struct Case {
        const char* name;
        std::vector<KVStorageSegment> next;
        // Entries the update makes itself, and entries made ahead it leaves.
        int made;
        int notTaken;
    };
    const std::vector<Case> cases = {
        {"the segments made ahead arrive", ahead, 0, 0},
        {"one of them changed", {ahead[0], {"Documents", 21, KVColor::categoryDocuments}, ahead[2], ahead[3]}, 1, 1},
        {"one of them is not there", {ahead[0], ahead[1], ahead[3]}, 0, 1},
    };
    KVMotion::setAnimationsEnabled(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVSegmentedStorageBar bar(twoSegments(), 100);
        render(&bar, QSize(300, 0));
        const qsizetype before = QApplication::allWidgets().size();
        bar.prepareLegend(ahead);
        EXPECT_EQ(bar.legendEntry(int(twoSegments().size())), nullptr) << "the legend shows no entry made ahead";
        const qsizetype prepared = QApplication::allWidgets().size();
        // Two entries made ahead: Documents and Media.
        const qsizetype perEntry = (prepared - before) / 2;
        ASSERT_GT(perEntry, 0);

        bar.setSegments(c.next);
        render(&bar, QSize(300, 0));
        for (size_t i = 0; i < c.next.size(); ++i) {
            SCOPED_TRACE(i);
            QWidget* entry = bar.legendEntry(int(i));
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(figure(entry)->text(), ByteFormatter::format(c.next[i].bytes));
            if (c.next[i].label != "Applications" && c.next[i].label != "Free") {
                EXPECT_FALSE(figure(entry)->isRolling()) << "an entry new to the legend shows its figure still";
            }
        }
        EXPECT_EQ(bar.legendEntry(int(c.next.size())), nullptr);
        // "Not yet measured" leaves the legend in every case.
        const int gone = 1;
        EXPECT_EQ(QApplication::allWidgets().size(), prepared + perEntry * (c.made - c.notTaken - gone));
    }
    KVMotion::setAnimationsEnabled(false);
}
