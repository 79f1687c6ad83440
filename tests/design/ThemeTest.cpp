/*
 * Checks the design library's shared look and motion against fixed values: the colour tokens, the
 * text and icon fonts, the timing curves, and the animations and frame clocks that play them. The
 * colour cases walk one table, while the font cases ask Qt which face it really matched. The
 * motion cases go from the bare curve functions up to running animations; where exact progress
 * matters, time is moved by hand instead of by the real clock. One global switch governs
 * animation, and it must be on before a target is set for the motion to take time.
 */
#include "DesignTestSupport.h"
#include "EventLoop.h"
#include "SteppedAnimationDriver.h"

#include "design/KVAnimation.h"
#include "design/KVColor.h"
#include "design/KVFrameClock.h"
#include "design/KVFont.h"
#include "design/KVMotion.h"
#include "design/KVSymbol.h"

#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QFontInfo>
#include <QRawFont>

#include <cmath>
#include <utility>
#include <vector>

using DesignTestSupport::near;

namespace {

// Pairs each token's name with its colour, so that a failing case can say which token is wrong.
// The table is kept by hand: a token added to KVColor is checked here only once it has a row.
const std::vector<std::pair<const char*, QColor>>& allColours()
{
    static const std::vector<std::pair<const char*, QColor>> colours{
        {"background", KVColor::background},
        {"surface", KVColor::surface},
        {"surfaceRaised", KVColor::surfaceRaised},
        {"surfaceHover", KVColor::surfaceHover},
        {"border", KVColor::border},
        {"borderStrong", KVColor::borderStrong},
        {"textPrimary", KVColor::textPrimary},
        {"textSecondary", KVColor::textSecondary},
        {"textTertiary", KVColor::textTertiary},
        {"accent", KVColor::accent},
        {"accentPressed", KVColor::accentPressed},
        {"accentSoft", KVColor::accentSoft},
        {"safe", KVColor::safe},
        {"warning", KVColor::warning},
        {"danger", KVColor::danger},
        {"blue", KVColor::blue},
        {"purple", KVColor::purple},
        {"categoryApplications", KVColor::categoryApplications},
        {"categoryDeveloper", KVColor::categoryDeveloper},
        {"categoryDocuments", KVColor::categoryDocuments},
        {"categoryMedia", KVColor::categoryMedia},
        {"categoryDownloads", KVColor::categoryDownloads},
        {"categoryOther", KVColor::categoryOther},
        {"categoryCaches", KVColor::categoryCaches},
        {"onAccent", KVColor::onAccent},
    };
    return colours;
}

} // namespace

class ThemeTest : public DesignTest {};

TEST_F(ThemeTest, OnlyTheHairlinesAndTheSoftAccentAreTranslucent)
{
    // Fails when a row is added or dropped, a reminder to decide whether a new token is opaque or
    // translucent and to set its expected alpha below.
    ASSERT_EQ(allColours().size(), 25u);
    for (const auto& [name, colour] : allColours()) {
        const std::string token = name;
        double expected = 1.0;
        if (token == "border")
            expected = 0.08;
        else if (token == "borderStrong")
            expected = 0.14;
        else if (token == "accentSoft")
            expected = 0.12;
        // The tolerance is finer than an eight-bit alpha: 0.08 rounded to 20/255 is 0.0784, which
        // misses by 0.0016 and fails. QColor keeps sixteen bits a channel, so the fraction fits.
        EXPECT_NEAR(colour.alphaF(), expected, 1e-4) << token;
    }
    // rgb() leaves the alpha out, so this compares hue alone: the soft accent is the accent seen
    // through, not a colour of its own.
    EXPECT_EQ(KVColor::accentSoft.rgb(), KVColor::accent.rgb());
    EXPECT_EQ(KVColor::border.rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(KVColor::onAccent, QColor(Qt::white));
    EXPECT_NE(KVColor::textPrimary.rgb(), KVColor::onAccent.rgb());
}

TEST_F(ThemeTest, EveryTokenButTheDerivedOneCanBeNamed)
{
    for (const auto& [name, colour] : allColours()) {
        const QColor named = KVColor::named(QString::fromLatin1(name));
        if (std::string(name) == "accentSoft")
            EXPECT_FALSE(named.isValid());
        else
            EXPECT_EQ(named, colour) << name;
    }
    // The lookup takes the exact name: an empty string, a capital, a trailing space or an unknown
    // name each give an invalid colour, not a near match or a default.
    for (const char* other : {"", "Warning", "warning ", "no.such.token", "accentSoft"})
        EXPECT_FALSE(KVColor::named(QString::fromLatin1(other)).isValid()) << other;
}

TEST_F(ThemeTest, MixingFromClearKeepsTheTargetHue)
{
    // Premultiplied mixing: half way from clear to a colour is that colour at
    // half opacity, not a darker shade.
    const QColor half = KVColor::mix(Qt::transparent, KVColor::surfaceHover, 0.5);
    // Building a colour from rgb() makes it opaque, so the hue is compared apart from the alpha.
    // Qt::transparent is black at zero alpha; mixing the channels without weighting them by alpha
    // would halve each one and fail here.
    EXPECT_TRUE(near(QColor(half.rgb()), QColor(KVColor::surfaceHover.rgb()), 1)) << half.name();
    EXPECT_NEAR(half.alphaF(), 0.5, 0.01);
    EXPECT_EQ(KVColor::mix(KVColor::surface, KVColor::surfaceRaised, 0.0), KVColor::surface);
    EXPECT_EQ(KVColor::mix(KVColor::surface, KVColor::surfaceRaised, 1.0), KVColor::surfaceRaised);
    // A fraction above 1 is clamped, so an overshooting spring cannot mix past the target colour.
    EXPECT_EQ(KVColor::mix(KVColor::surface, KVColor::surfaceRaised, 7.0), KVColor::surfaceRaised);
}

TEST_F(ThemeTest, FontsAreTheEmbeddedFaceAtTheirPixelSizes)
{
    struct Case {
        const char* name;
        const QFont& font;
        int pixelSize;
        QFont::Weight weight;
    };
    const std::vector<Case> cases{
        {"display", KVFont::display(), 32, QFont::Bold},
        {"title", KVFont::title(), 20, QFont::DemiBold},
        {"headline", KVFont::headline(), 13, QFont::DemiBold},
        {"body", KVFont::body(), 13, QFont::Normal},
        {"caption", KVFont::caption(), 11, QFont::Normal},
        {"captionMedium", KVFont::captionMedium(), 11, QFont::DemiBold},
    };
    for (const Case& c : cases) {
        // QFontInfo describes the face Qt matched, not the one asked for, so a missing embedded
        // font shows up here as another family.
        const QFontInfo info(c.font);
        EXPECT_EQ(info.family(), QStringLiteral("Open Sans")) << c.name;
        EXPECT_EQ(info.pixelSize(), c.pixelSize) << c.name;
        EXPECT_EQ(c.font.weight(), c.weight) << c.name;
        EXPECT_EQ(info.weight(), c.weight) << c.name << ": the matching face is not embedded";
    }
    // The 13- and 11-point pairs differ only in weight.
    QFont body = KVFont::body();
    body.setWeight(KVFont::headline().weight());
    EXPECT_EQ(body, KVFont::headline());
    QFont caption = KVFont::caption();
    caption.setWeight(KVFont::captionMedium().weight());
    EXPECT_EQ(caption, KVFont::captionMedium());
}

TEST_F(ThemeTest, EverySymbolNameHasAGlyphInTheEmbeddedIconFont)
{
    const QFont font = KVSymbol::font(11);
    EXPECT_EQ(QFontInfo(font).family(), KVSymbol::family());
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());
    ASSERT_FALSE(KVSymbol::names().isEmpty());
    for (const QString& name : KVSymbol::names()) {
        const QString glyph = KVSymbol::glyph(name);
        // With exactly one UTF-16 unit, at(0) below is the whole character; with none it would be
        // out of range, hence the ASSERT.
        ASSERT_EQ(glyph.size(), 1) << name;
        EXPECT_TRUE(raw.supportsCharacter(glyph.at(0))) << name;
        EXPECT_EQ(KVSymbol::names().count(name), 1) << name << " is in the table twice";
    }
    EXPECT_TRUE(KVSymbol::glyph(QStringLiteral("no.such.symbol")).isEmpty());
    EXPECT_TRUE(KVSymbol::glyph(QStringLiteral("Info.circle")).isEmpty());
}

// A desktop may have the same families installed (Debian's font packages are
// where the embedded files come from); the text must still be drawn from the
// embedded copies, so that no font file is read, or decoded, at start-up.
TEST_F(ThemeTest, TextIsDrawnFromTheEmbeddedFontsNotFromInstalledCopies)
{
    // Only the act of drawing matters: it makes Qt load each face. No pixel is compared, so the
    // image is left unfilled.
    QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    for (const QFont& font : {KVFont::display(), KVFont::title(), KVFont::headline(), KVFont::body(), KVFont::caption(),
                              KVFont::captionMedium(), KVSymbol::font(13)}) {
        EXPECT_GE(QFontMetricsF(font).leading(), 0.0);
        painter.setFont(font);
        painter.drawText(QPointF(0, 30), QStringLiteral("Kuvro 42 \u2026"));
    }
    painter.end();
    // On Linux this lists the files mapped into the process. It is read after the drawing, when a
    // font file mapped from disk for it would show up.
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    for (const QByteArray& line : mapped.split('\n')) {
        const QByteArray lower = line.toLower();
        EXPECT_FALSE(lower.contains("opensans") || lower.contains("materialicons")) << line.constData();
    }
}

TEST_F(ThemeTest, EaseOutCurvesStartFastAndLastTheirDuration)
{
    EXPECT_EQ(KVMotion::hover.durationMs(), 150);
    EXPECT_EQ(KVMotion::fade.durationMs(), 250);
    EXPECT_EQ(KVMotion::chart.durationMs(), 300);
    const KVMotion::Curve& curve = KVMotion::hover;
    EXPECT_EQ(curve.valueAt(0.0), 0.0);
    EXPECT_EQ(curve.valueAt(1.0), 1.0);
    // NaN compares false with everything, so an ordinary range check lets it through; the curve
    // answers with its start value instead.
    EXPECT_EQ(curve.valueAt(std::nan("")), 0.0);
    // cubic-bezier(0, 0, 0.58, 1) at half time is about 0.69 of the way.
    EXPECT_NEAR(curve.valueAt(0.5), 0.69, 0.02);
    double previous = 0.0;
    for (int i = 1; i <= 20; ++i) {
        const double value = curve.valueAt(i / 20.0);
        EXPECT_GE(value, previous);
        previous = value;
    }
}

TEST_F(ThemeTest, SpringsSettleOnTheTargetAndOvershootOnlySlightly)
{
    for (const KVMotion::Curve& spring : {KVMotion::fill, KVMotion::state, KVMotion::reveal}) {
        EXPECT_EQ(spring.blendDuration, 0.0);
        // The response is in seconds, the duration in milliseconds: a spring takes longer than its
        // response to settle, yet has to be done within a second.
        EXPECT_GT(spring.durationMs(), static_cast<int>(spring.response * 1000));
        EXPECT_LT(spring.durationMs(), 1000);
        double peak = 0.0;
        for (int i = 0; i <= 200; ++i)
            peak = std::max(peak, spring.valueAt(i / 200.0));
        EXPECT_GT(peak, 1.0) << "an underdamped spring passes its target";
        EXPECT_LT(peak, 1.05);
        EXPECT_NEAR(spring.valueAt(0.999), 1.0, 0.002);
        EXPECT_EQ(spring.valueAt(1.0), 1.0);
    }
    // A critically damped spring never passes its target.
    for (int i = 0; i <= 50; ++i)
        EXPECT_LE(KVMotion::springPosition(0.4, 1.0, i * 0.02), 1.0);
    // Damping above 1 creeps up to the target more slowly, hence the late sample: 2.0 is five
    // times the response of 0.4.
    EXPECT_NEAR(KVMotion::springPosition(0.4, 1.5, 2.0), 1.0, 1e-3);
}

TEST_F(ThemeTest, TheSwitchMakesEveryAnimationInstant)
{
    KVAnimation animation(KVMotion::fill, 0.0);
    int steps = 0;
    QObject::connect(&animation, &KVAnimation::valueChanged, [&] { ++steps; });

    // With animations off, setTarget puts the value in place before it returns and still emits
    // valueChanged once, so listeners need no separate path.
    animation.setTarget(0.75);
    EXPECT_EQ(animation.value(), 0.75);
    EXPECT_FALSE(animation.isRunning());
    EXPECT_EQ(steps, 1);

    KVMotion::setAnimationsEnabled(true);
    animation.setTarget(0.25);
    EXPECT_TRUE(animation.isRunning());
    EXPECT_GT(animation.value(), 0.25) << "the value moves over time, not at once";
    animation.jumpTo(0.5);
    EXPECT_FALSE(animation.isRunning());
    EXPECT_EQ(animation.value(), 0.5);
}

TEST_F(ThemeTest, LowerFrameRateMotionsKeepTheirCurveAndStepTogether)
{
    KVMotion::setAnimationsEnabled(true);
    // The driver moves animation time by hand, so the step times and values below are exact and do
    // not hang on how fast the machine is.
    SteppedAnimationDriver driver;
    KVFrameClock* clock = KVFrameClock::every(100);
    int tick = 0;
    // Connected before either motion starts: Qt calls slots in the order of connection, so tick
    // has already been raised when a motion steps, and the first step on a tick is recorded as 1.
    const QMetaObject::Connection counting = QObject::connect(clock, &KVFrameClock::ticked, [&] { ++tick; });
    KVAnimation first(KVMotion::fade, 0.0);
    KVAnimation second(KVMotion::chart, 10.0);
    first.setFrameInterval(100);
    second.setFrameInterval(100);
    QList<int> firstSteps;
    QList<int> secondSteps;
    QObject::connect(&first, &KVAnimation::valueChanged, [&] { firstSteps << tick; });
    QObject::connect(&second, &KVAnimation::valueChanged, [&] { secondSteps << tick; });
    int finishedCount = 0;
    QObject::connect(&first, &KVAnimation::finished, [&] { ++finishedCount; });

    first.setTarget(1.0);
    second.setTarget(20.0);
    EXPECT_TRUE(first.isRunning());
    // Started together, they open the clock's beat: each takes its first
    // step at once, one interval (100 of 250 ms) in.
    EXPECT_EQ(firstSteps, QList<int>{0});
    EXPECT_EQ(secondSteps, QList<int>{0});
    EXPECT_DOUBLE_EQ(first.value(), KVMotion::fade.valueAt(100.0 / KVMotion::fade.durationMs()));
    EXPECT_DOUBLE_EQ(second.value(), 10.0 + 10.0 * KVMotion::chart.valueAt(100.0 / KVMotion::chart.durationMs()));
    // After the opening step at 100 ms, fade moves to 200 and then 300, which is past its 250 and
    // so the end; chart reaches its 300 on that same tick.
    driver.stepUntil([&] { return !first.isRunning() && !second.isRunning(); });
    // A listener keeps the clock going, so the test's own has to leave before the clock can be
    // seen to stop.
    QObject::disconnect(counting);
    KVMotion::setAnimationsEnabled(false);

    EXPECT_FALSE(first.isRunning());
    EXPECT_EQ(first.value(), 1.0);
    EXPECT_EQ(second.value(), 20.0);
    EXPECT_EQ(finishedCount, 1);
    // 250 ms at one step every 100 ms: the opening step and two ticks (the
    // last at the end), where the screen's rate takes about fifteen.
    EXPECT_EQ(firstSteps, (QList<int>{0, 1, 2}));
    // Motions started together step on the same ticks.
    for (int step : std::as_const(firstSteps))
        EXPECT_TRUE(secondSteps.contains(step)) << "tick " << step;

    // With no motion left the clock stops, also after one cut short.
    const auto stopsWithin = [clock, &driver](int milliseconds) {
        // The integer division turns 1000 ms into 62 steps of 16 ms, which bounds the wait if the
        // clock goes on ticking.
        return driver.stepUntil([clock] { return !clock->isTicking(); }, 16, milliseconds / 16);
    };
    EXPECT_TRUE(stopsWithin(1000)) << "the motions ended";
    KVMotion::setAnimationsEnabled(true);
    first.setTarget(0.0);
    EXPECT_TRUE(clock->isTicking());
    first.jumpTo(0.5);
    KVMotion::setAnimationsEnabled(false);
    EXPECT_TRUE(stopsWithin(1000)) << "the motion was cut short";
}

// A motion that starts while others move steps on their beat: its first
// step, one interval in, comes with the next tick, not at once.
TEST_F(ThemeTest, AMotionThatJoinsABeatUnderWayTakesItsFirstStepOnTheNextTick)
{
    KVMotion::setAnimationsEnabled(true);
    SteppedAnimationDriver driver;
    KVAnimation opening(KVMotion::chart, 0.0);
    KVAnimation joining(KVMotion::fade, 0.0);
    opening.setFrameInterval(100);
    joining.setFrameInterval(100);
    opening.setTarget(1.0);
    QCoreApplication::sendPostedEvents();
    // This is 30 ms into the clock's beat of 100, so the joining motion waits for the remaining
    // 70.
    driver.advanceBy(30);
    joining.setTarget(1.0);
    EXPECT_EQ(joining.value(), 0.0) << "it waits for the beat";
    driver.advanceBy(70);
    // At this one tick joining stands at 100 of its 250 ms, though it started only 70 ms ago, and
    // opening, which took its first step at once, at 200 of 300.
    EXPECT_DOUBLE_EQ(joining.value(), KVMotion::fade.valueAt(100.0 / KVMotion::fade.durationMs()));
    EXPECT_DOUBLE_EQ(opening.value(), KVMotion::chart.valueAt(200.0 / KVMotion::chart.durationMs()));
    KVMotion::setAnimationsEnabled(false);
}

// Stepped by hand (as tests step motions), a frame clock ticks only as its
// time is moved past its next tick, on the beat of its interval, and once in
// a step however long; handed back, its time goes on from where it stood, by
// the real clock.
TEST_F(ThemeTest, AFrameClockSteppedByHandTicksOnItsBeat)
{
    KVFrameClock* clock = KVFrameClock::every(40);
    KVFrameClock::setSteppedByHand(true);
    const qint64 start = clock->now();
    QList<qint64> ticks;
    const QMetaObject::Connection listening =
        QObject::connect(clock, &KVFrameClock::ticked, [&](qint64 now) { ticks << now - start; });
    EXPECT_TRUE(clock->isTicking());
    // Six steps of 16 reach 96: the beats at 40 and 80 are met at 48 and 80. The step of 200 then
    // leads to 296, past five beats but with one tick; the next beat is 320, met at 336.
    for (int frame = 0; frame < 6; ++frame)
        KVFrameClock::step(16);
    KVFrameClock::step(200);
    KVFrameClock::step(40);
    EXPECT_EQ(ticks, (QList<qint64>{48, 80, 296, 336})) << "late frames tick once and keep the beat after";
    EXPECT_EQ(clock->now() - start, 336);

    QObject::disconnect(listening);
    // 336 + 40 = 376 passes the beat at 360, where the clock finds nobody listening and stops; no
    // tick is recorded.
    KVFrameClock::step(40);
    EXPECT_FALSE(clock->isTicking()) << "the tick after the last listener left stops it";
    EXPECT_EQ(ticks.size(), 4);

    KVFrameClock::setSteppedByHand(false);
    EXPECT_GE(clock->now() - start, 376);
    ticks.clear();
    const QMetaObject::Connection again =
        QObject::connect(clock, &KVFrameClock::ticked, [&](qint64 now) { ticks << now - start; });
    EXPECT_TRUE(EventLoop::spinUntil([&] { return !ticks.isEmpty(); })) << "its timer ticks again";
    QObject::disconnect(again);
    ASSERT_FALSE(ticks.isEmpty());
    EXPECT_GT(ticks.first(), 376);
}
