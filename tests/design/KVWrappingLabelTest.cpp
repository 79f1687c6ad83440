#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVWrappingLabel.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

// A label keeps the heights it worked out for its text; every change of
// text or font must give the height a new label with them would have.
TEST(KVWrappingLabelTest, HeightFollowsEachChangeOfTextAndFont)
{
    constexpr int width = 160;
    const QString word = QStringLiteral("Cache");
    const QString sentence = QStringLiteral("Kuvro records free space once a minute while it is open and after every "
                                            "cleanup, so the history grows slowly.");
    QFont large = KVFont::caption();
    large.setPixelSize(large.pixelSize() * 2);
    struct Step {
        QString text;
        QFont font;
    };
    const QList<Step> steps = {
        {word, KVFont::caption()}, {sentence, KVFont::caption()}, {word, KVFont::caption()}, {word, large},
        {sentence, large},
    };
    KVWrappingLabel label(QString(), KVFont::caption(), KVColor::textPrimary);
    QList<int> heights;
    for (const Step& step : steps) {
        label.setText(step.text);
        label.setFont(step.font);
        // Asked twice, as a layout pass does.
        const int first = label.heightForWidth(width);
        const KVWrappingLabel fresh(step.text, step.font, KVColor::textPrimary);
        EXPECT_EQ(first, fresh.heightForWidth(width)) << step.text.toStdString();
        EXPECT_EQ(label.heightForWidth(width), first);
        heights << first;
    }
    // Each step changes the height, so a height kept from the step before shows.
    EXPECT_GT(heights[1], heights[0]);
    EXPECT_LT(heights[2], heights[1]);
    EXPECT_GT(heights[3], heights[2]);
    EXPECT_GT(heights[4], heights[3]);
}

// Many widths in turn (a window dragged wider) each get their own height.
TEST(KVWrappingLabelTest, EveryWidthGetsItsOwnHeight)
{
    const QString sentence = QStringLiteral("Folder sizes appear here as each category finishes measuring.");
    // The expected heights asked for in the opposite order.
    QMap<int, int> expected;
    const KVWrappingLabel reference(sentence, KVFont::body(), KVColor::textPrimary);
    for (int width = 600; width >= 40; width -= 20)
        expected.insert(width, reference.heightForWidth(width));
    ASSERT_GT(expected.value(40), expected.value(600));

    KVWrappingLabel label(sentence, KVFont::body(), KVColor::textPrimary);
    for (int round = 0; round < 2; ++round) {
        for (int width = 40; width <= 600; width += 20)
            EXPECT_EQ(label.heightForWidth(width), expected.value(width)) << width;
    }
}

} // namespace
