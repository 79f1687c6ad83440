// The pure geometry and text rules of the views, as tables.
#include "design/ColumnCount.h"
#include "design/KVActionBar.h"
#include "design/KVContentColumn.h"
#include "design/KVFillMotion.h"
#include "design/KVMotion.h"
#include "design/KVNavTab.h"
#include "design/KVPainter.h"
#include "design/KVPanel.h"
#include "design/KVProgressBar.h"
#include "design/KVSearchField.h"
#include "design/KVSkeletonRows.h"
#include "design/KVStatusPill.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

TEST(ColumnCountTest, FirstCandidateThatFitsElseTheLast)
{
    struct Case {
        std::vector<int> candidates;
        double width;
        int expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases{
        {{4, 2, 1}, 776, 4}, {{4, 2, 1}, 775.9, 2}, {{4, 2, 1}, 388, 2}, {{4, 2, 1}, 387.9, 1},
        {{4, 2, 1}, 0, 1},   {{4, 2, 1}, -50, 1},   {{4, 2, 1}, nan, 1}, {{4, 2, 1}, 5000, 4},
        {{3}, 100, 3},       {{}, 1000, 1},         {{2, 3}, 600, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(columnCount(c.candidates, c.width, 194), c.expected) << "width " << c.width;
}

TEST(ProgressBarRuleTest, FillIsClampedToTheTrack)
{
    struct Case {
        double fraction;
        double fill;
    };
    const std::vector<Case> cases{
        {0.5, 100},
        {0.0, 0},
        {-0.2, 0},
        {1.0, 200},
        {1.7, 200},
        {0.25, 50},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 200},
        {-std::numeric_limits<double>::infinity(), 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(KVProgressBar::fillWidth(c.fraction, 200), c.fill) << c.fraction;
    EXPECT_DOUBLE_EQ(KVProgressBar::fillWidth(0.5, -10), 0);
}

// The fill of a progress bar under a stream of updates, stepped a frame at a
// time: updates closer together than the spring's swing (a clean-up reporting
// every few milliseconds) move where the fill goes without starting it again
// from rest, so it keeps up with the count and then arrives.
TEST(FillMotionTest, FollowsABurstOfUpdatesAndArrives)
{
    constexpr double frame = 0.016;
    struct Case {
        const char* name;
        int updates;         // reports, evenly spread over the burst
        double burstSeconds; // how long the reports keep coming
        double last;         // the fraction of the last report
    };
    for (const Case& c :
         {Case{"2,000 reports in a second", 2000, 1.0, 0.83}, Case{"200 reports in two seconds", 200, 2.0, 1.0},
          Case{"a report per frame for half a second", 31, 0.5, 0.5}}) {
        KVFillMotion motion(KVMotion::fill, 0.0);
        double elapsed = 0.0;
        int sent = 0;
        while (elapsed < c.burstSeconds) {
            elapsed += frame;
            const int due = std::min(c.updates, static_cast<int>(elapsed / c.burstSeconds * c.updates));
            for (; sent < due; ++sent)
                motion.setTarget(c.last * (sent + 1) / c.updates);
            motion.advance(frame);
        }
        for (; sent < c.updates; ++sent)
            motion.setTarget(c.last * (sent + 1) / c.updates);
        // Behind by a fraction of a second's worth of progress, not most of it.
        const double rate = c.last / c.burstSeconds;
        EXPECT_GT(motion.value(), c.last - 0.2 * rate) << c.name << ": keeps up with the count";
        EXPECT_LE(motion.value(), c.last + 0.01) << c.name;

        for (int i = 0; i < 60 && !motion.isSettled(); ++i)
            motion.advance(frame);
        EXPECT_TRUE(motion.isSettled()) << c.name << ": arrives within a second";
        EXPECT_EQ(motion.value(), c.last) << c.name;
    }
}

TEST(FillMotionTest, ANewTargetKeepsTheSpeedAndAJumpStops)
{
    KVFillMotion motion(KVMotion::fill, 0.0);
    motion.setTarget(1.0);
    motion.advance(0.1);
    const double value = motion.value();
    const double speed = motion.velocity();
    ASSERT_GT(speed, 0.0);
    motion.setTarget(0.9);
    EXPECT_EQ(motion.value(), value);
    EXPECT_EQ(motion.velocity(), speed) << "no restart from rest";
    motion.setTarget(0.9);
    EXPECT_EQ(motion.velocity(), speed) << "the same target again changes nothing";

    motion.jumpTo(0.25);
    EXPECT_TRUE(motion.isSettled());
    EXPECT_EQ(motion.value(), 0.25);
    EXPECT_EQ(motion.target(), 0.25);
    motion.advance(1.0);
    EXPECT_EQ(motion.value(), 0.25);
    motion.advance(-1.0);
    EXPECT_EQ(motion.value(), 0.25) << "time never runs back";
}

TEST(FillMotionTest, EveryCurveKindSettles)
{
    for (const KVMotion::Curve curve :
         {KVMotion::fill, KVMotion::state, KVMotion::spring(0.3, 1.0), KVMotion::spring(0.3, 1.6), KVMotion::fade}) {
        KVFillMotion motion(curve, 1.0);
        motion.setTarget(0.0);
        for (int i = 0; i < 300 && !motion.isSettled(); ++i)
            motion.advance(0.016);
        EXPECT_TRUE(motion.isSettled()) << curve.response << " " << curve.dampingFraction;
        EXPECT_EQ(motion.value(), 0.0);
    }
}

TEST(ContentColumnRuleTest, ColumnIsCentredAndAtMost1120Wide)
{
    struct Case {
        int offered;
        int left;
        int width;
    };
    const std::vector<Case> cases{
        {1400, 164, 1072}, {800, 24, 752}, {1120, 24, 1072}, {1121, 24, 1072}, {30, 24, 0}, {0, 24, 0},
    };
    for (const Case& c : cases) {
        const QRect r = KVContentColumn::contentRect(QSize(c.offered, 500));
        EXPECT_EQ(r.left(), c.left) << c.offered;
        EXPECT_EQ(r.width(), c.width) << c.offered;
        EXPECT_EQ(r.top(), 24);
        EXPECT_EQ(r.height(), 452);
    }
}

TEST(ActionBarRuleTest, BarKeepsItsMarginsAndMaximumWidth)
{
    struct Case {
        int offered;
        int left;
        int width;
    };
    const std::vector<Case> cases{{1400, 164, 1072}, {1120, 24, 1072}, {600, 24, 552}, {40, 20, 0}};
    for (const Case& c : cases) {
        const QRect r = KVActionBar::barRect(QSize(c.offered, 80));
        EXPECT_EQ(r.left(), c.left) << c.offered;
        EXPECT_EQ(r.width(), c.width) << c.offered;
        EXPECT_EQ(r.height(), 56) << "24 points stay free below the bar";
    }
}

TEST(ActionBarRuleTest, AccessibilityLabelJoinsTitleAndDetail)
{
    EXPECT_EQ(KVActionBar::accessibilityLabel("3 items", "1.2 GB selected"),
              QStringLiteral("3 items, 1.2 GB selected"));
    EXPECT_EQ(KVActionBar::accessibilityLabel("a, b", ""), QStringLiteral("a, b, "));
}

TEST(SkeletonRowsRuleTest, RowsAndDividers)
{
    struct Case {
        int count;
        int height;
        size_t dividers;
    };
    const std::vector<Case> cases{{4, 4 * 38 + 3, 3}, {1, 38, 0}, {0, 0, 0}, {-2, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(KVSkeletonRows::heightFor(c.count), c.height) << c.count;
        EXPECT_EQ(KVSkeletonRows::dividers(c.count, 400).size(), c.dividers) << c.count;
    }
    // Dividers sit between rows, inset by 8 on both sides.
    const auto lines = KVSkeletonRows::dividers(2, 400);
    EXPECT_EQ(lines[0], QRectF(8, 38, 384, 1));
    // A row: the block, the two text bars and the trailing bar.
    const auto blocks = KVSkeletonRows::rowBlocks(1, 400);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0].rect, QRectF(8, 39 + 8, 22, 22));
    EXPECT_EQ(blocks[2].rect.size(), QSizeF(255, 8));
    EXPECT_DOUBLE_EQ(blocks[2].opacity, 0.55);
    EXPECT_EQ(blocks[3].rect.right(), 400 - 8);
}

TEST(SearchFieldRuleTest, ClearButtonShowsForAnyCharacter)
{
    EXPECT_FALSE(KVSearchField::showsClearButton(QString()));
    EXPECT_TRUE(KVSearchField::showsClearButton(QStringLiteral(" ")));
    EXPECT_TRUE(KVSearchField::showsClearButton(QStringLiteral("a")));
}

TEST(NavTabTest, TitlesSymbolsAndOrder)
{
    const struct {
        KVNavTab tab;
        const char* title;
        const char* systemImage;
    } cases[] = {
        {KVNavTab::overview, "Overview", "square.grid.2x2"},
        {KVNavTab::storage, "Storage", "internaldrive"},
        {KVNavTab::cleanup, "Cleanup", "sparkles"},
        {KVNavTab::largeFiles, "Large Files", "doc.zipper"},
        {KVNavTab::apps, "Apps", "app"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KVNavTab::allCases().indexOf(c.tab), int(c.tab.id())) << "in declaration order";
        EXPECT_EQ(c.tab.rawValue(), c.title);
        EXPECT_EQ(c.tab.systemImage(), c.systemImage);
    }
    EXPECT_EQ(KVNavTab(KVNavTab::largeFiles).subtitle(),
              QStringLiteral("Files of 100 MB or more in your home folders"));
}

TEST(NavTabTest, FromRawValueIsExact)
{
    struct Case {
        const char* text;
        std::optional<KVNavTab::Case> expected;
    };
    const std::vector<Case> cases{
        {"Large Files", KVNavTab::largeFiles},
        {"Overview", KVNavTab::overview},
        {"Apps", KVNavTab::apps},
        {"large files", std::nullopt},
        {" Large Files", std::nullopt},
        {"Large Files ", std::nullopt},
        {"largeFiles", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto tab = KVNavTab::fromRawValue(QString::fromUtf8(c.text));
        ASSERT_EQ(tab.has_value(), c.expected.has_value()) << c.text;
        if (tab) {
            EXPECT_EQ(tab->id(), *c.expected) << c.text;
        }
    }
}

TEST(StatusPillToneTest, NoticeSymbols)
{
    using Tone = KVStatusPill::Tone;
    EXPECT_EQ(KVStatusPill::noticeSymbol(Tone::neutral), QStringLiteral("info.circle"));
    EXPECT_EQ(KVStatusPill::noticeSymbol(Tone::accent), QStringLiteral("info.circle"));
    EXPECT_EQ(KVStatusPill::noticeSymbol(Tone::safe), QStringLiteral("checkmark.circle"));
    EXPECT_EQ(KVStatusPill::noticeSymbol(Tone::warning), QStringLiteral("exclamationmark.triangle"));
    EXPECT_EQ(KVStatusPill::noticeSymbol(Tone::danger), QStringLiteral("xmark.octagon"));
    // The two info tones tell themselves apart by colour only.
    EXPECT_NE(KVStatusPill::color(Tone::neutral), KVStatusPill::color(Tone::accent));
}

TEST(PainterRuleTest, InteriorFillMatchesTheWholeCardWhereItAnswers)
{
    // A card of 200 x 120 with radius 12 drawn whole, and drawn as the flat
    // fill of one exposed area: where fillInterior answers, the pixels agree.
    const QRect card(0, 0, 200, 120);
    const QColor surface(40, 40, 44);
    const QColor background(10, 10, 12);
    QImage whole(card.size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(background);
    {
        QPainter painter(&whole);
        KVPainter::fill(painter, card, 12, surface);
        KVPainter::stroke(painter, card, 12, QColor(255, 255, 255, 30));
    }
    const struct {
        QRect exposed;
        bool answers;
    } cases[] = {
        {QRect(16, 40, 160, 32), true},   // a chart inside the padding
        {QRect(1, 12, 198, 96), true},    // full height between the corners, inside the outline
        {QRect(12, 1, 176, 118), true},   // full width between the corners
        {QRect(0, 40, 50, 10), false},    // on the outline
        {QRect(2, 2, 20, 20), false},     // into a corner
        {QRect(150, 100, 49, 19), false}, // into the opposite corner
        {QRect(10, 10, 0, 0), false},     // nothing exposed
    };
    for (const auto& c : cases) {
        QImage part(card.size(), QImage::Format_ARGB32_Premultiplied);
        part.fill(background);
        bool answered = false;
        {
            QPainter painter(&part);
            answered = KVPainter::fillInterior(painter, card, c.exposed, 12, surface);
        }
        EXPECT_EQ(answered, c.answers) << c.exposed.x() << "," << c.exposed.y();
        if (!answered)
            continue;
        for (int y = c.exposed.top(); y <= c.exposed.bottom(); ++y) {
            for (int x = c.exposed.left(); x <= c.exposed.right(); ++x)
                ASSERT_EQ(part.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
        }
    }
}

TEST(PainterRuleTest, ATallPanelIsDrawnForTheExposedAreaAloneWithTheSamePixels)
{
    // A panel of 200 x 2000 drawn whole, and drawn as the shape paintedShape
    // gives for an exposed area: inside that area the pixels agree, and the
    // shape is about as tall as the area, not as the panel.
    const QRect panel(0, 0, 200, 2000);
    const QColor surface(40, 40, 44);
    const QColor outline(255, 255, 255, 30);
    const QColor background(10, 10, 12);
    const auto draw = [&](const QRect& shape, const QRect& clip) {
        QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(background);
        QPainter painter(&image);
        painter.setClipRect(clip);
        KVPainter::fill(painter, shape, KVPanel::cornerRadius, surface);
        KVPainter::stroke(painter, shape, KVPanel::cornerRadius, outline);
        return image;
    };
    const QImage whole = draw(panel, panel);
    const QRect exposedAreas[] = {
        QRect(0, 900, 200, 300),  // the middle, both sides
        QRect(0, 0, 200, 300),    // the top with its corners
        QRect(0, 1700, 200, 300), // the bottom with its corners
        QRect(0, 5, 200, 20),     // into the top corners only
        QRect(150, 1000, 50, 40), // one side
        panel,                    // all of it
    };
    for (const QRect& exposed : exposedAreas) {
        SCOPED_TRACE(exposed.y());
        const QRect shape = KVPanel::paintedShape(panel, exposed);
        EXPECT_TRUE(panel.contains(shape));
        EXPECT_LE(shape.height(), exposed.height() + 4 * KVPanel::cornerRadius + 4);
        const QImage part = draw(shape, exposed);
        for (int y = exposed.top(); y <= exposed.bottom(); ++y) {
            for (int x = exposed.left(); x <= exposed.right(); ++x)
                ASSERT_EQ(part.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
        }
    }
}

// A card drawn from its kept corners gives the pixels of the shape filled
// and outlined in full, to within one step of a colour channel where a
// corner's smoothed edge blends in two stages rather than one: at one and two device pixels a point, for resting
// and hovered colours, a translucent fill, sizes at and near the smallest
// a kept picture can stand for, radii whole and fractional, a shape off the
// origin and a painter clipped to a part of it.
TEST(PainterRuleTest, ACardFromItsKeptCornersHasTheWholeShapesPixels)
{
    struct Case {
        QRect rect;
        qreal radius;
        QColor fill;
        QColor outline;
        QRect clip;
    };
    const QColor background(22, 22, 24);
    const QColor surface(29, 29, 32);
    const QColor raised(37, 37, 41);
    const QColor border(255, 255, 255, 20);
    const QColor strong(255, 255, 255, 36);
    const Case cases[] = {
        {QRect(0, 0, 300, 180), 12, surface, border, {}},
        {QRect(7, 5, 301, 97), 12, raised, strong, {}},
        {QRect(3, 3, 27, 27), 12, surface, border, {}},
        {QRect(3, 3, 28, 40), 12, surface, border, {}},
        {QRect(10, 20, 200, 60), 5.5, surface, border, {}},
        {QRect(0, 0, 120, 90), 0, surface, border, {}},
        {QRect(0, 0, 160, 100), 12, QColor(255, 90, 60, 40), QColor(255, 90, 60, 90), {}},
        {QRect(0, 0, 240, 400), 12, surface, border, QRect(0, 150, 240, 60)},
        {QRect(0, 0, 240, 400), 12, surface, border, QRect(220, 380, 20, 20)},
        {QRect(0, 0, 400, 240), 12, surface, border, QRect(150, 0, 70, 240)},
        {QRect(5, 5, 300, 700), 12, raised, strong, QRect(0, 333, 320, 41)},
        {QRect(0, 0, 20, 20), 12, surface, border, {}},
    };
    for (qreal ratio : {1.0, 2.0, 1.5}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", " << c.rect.width() << "x" << c.rect.height()
                                            << " at " << c.rect.x() << "," << c.rect.y() << ", radius " << c.radius);
            const auto draw = [&](bool kept) {
                const QSize size(c.rect.right() + 12, c.rect.bottom() + 12);
                QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(ratio);
                image.fill(background);
                QPainter painter(&image);
                if (!c.clip.isNull())
                    painter.setClipRect(c.clip);
                if (kept) {
                    // A clip stands for a paint event's exposed area.
                    KVPainter::card(painter, c.rect, c.radius, c.fill, c.outline, c.clip);
                } else {
                    KVPainter::fill(painter, c.rect, c.radius, c.fill);
                    KVPainter::stroke(painter, c.rect, c.radius, c.outline);
                }
                return image;
            };
            const QImage whole = draw(false);
            // Twice: the second is drawn from the picture the first kept.
            for (int pass = 0; pass < 2; ++pass) {
                const QImage card = draw(true);
                int worst = 0;
                QPoint at;
                for (int y = 0; y < whole.height(); ++y) {
                    for (int x = 0; x < whole.width(); ++x) {
                        const QRgb a = whole.pixel(x, y);
                        const QRgb b = card.pixel(x, y);
                        const int off = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                                  std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                        if (off > worst) {
                            worst = off;
                            at = QPoint(x, y);
                        }
                    }
                }
                EXPECT_LE(worst, 1) << "pass " << pass << ", worst at " << at.x() << "," << at.y();
            }
        }
    }
}

// A card as tall as a long list, repainted in a small exposed area, lays
// only the pieces of its sides that reach into that area: what it draws does
// not grow with its length.
TEST(PainterRuleTest, ACardLaysOnlyWhatReachesIntoTheExposedArea)
{
    const auto recorded = [](int height) {
        QPicture picture;
        QPainter painter(&picture);
        EXPECT_TRUE(KVPainter::drawsCardFromPicture(painter, QRect(0, 0, 600, height), 12));
        KVPainter::card(painter, QRect(0, 0, 600, height), 12, QColor(29, 29, 32), QColor(255, 255, 255, 20),
                        QRect(0, 400, 600, 300));
        painter.end();
        return picture.size();
    };
    const qsizetype shortCard = recorded(2'000);
    ASSERT_GT(shortCard, 0);
    EXPECT_LT(recorded(400'000), shortCard * 3 / 2);
}

// A large shadow is drawn from a small one's corners and edges: the same
// pixels as blurring the whole shape, for sheets, cards and bars alike.
TEST(PainterShadowTest, AStretchedShadowIsTheWholeShapeBlurred)
{
    struct Case {
        QSize size;
        qreal radius;
        qreal sigma;
    };
    const Case cases[] = {
        {{460, 380}, 14, 12}, // a sheet
        {{461, 90}, 14, 12},  // just past the smallest stretched shape
        {{60, 40}, 14, 12},   // too small to stretch
        {{900, 56}, 12, 8},   // a bar, wide and short
        {{920, 760}, 28, 24}, // a sheet at twice the pixel density
        {{300, 300}, 0, 3},   // square corners
    };
    for (const Case& c : cases) {
        const int margin = int(std::ceil(c.sigma * 3.0)) + 1;
        const QImage whole = KVPainter::blurredShadowMask(c.size, c.radius, c.sigma, margin);
        const QImage fast = KVPainter::shadowMask(c.size, c.radius, c.sigma, margin);
        ASSERT_EQ(fast.size(), whole.size()) << c.size.width() << "x" << c.size.height();
        EXPECT_TRUE(fast == whole) << c.size.width() << "x" << c.size.height();
    }
}
