// Looks by state, checked by sampling a few rendered pixels.
#include "DesignTestSupport.h"

#include "design/KVChip.h"
#include "design/KVChipPicker.h"
#include "design/KVColor.h"
#include "design/KVHoverAnimator.h"
#include "design/KVHoverRow.h"
#include "design/KVNavBar.h"
#include "design/KVNavTabButton.h"
#include "design/KVPanel.h"
#include "design/KVPrimaryButtonStyle.h"
#include "design/KVProgressBar.h"
#include "design/KVRowDivider.h"
#include "design/KVSecondaryButtonStyle.h"
#include "design/KVStatusPill.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using namespace DesignTestSupport;

namespace {

// QColor built from a QRgb ignores alpha, so samples compare by red, green and blue alone. That is
// why the tests blend translucent colours with over() before comparing. The point must lie inside
// the image.
QColor at(const QImage& image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

// Integer division picks the pixel: a 200 by 80 image is read at (100, 40), and an image one pixel
// high at y 0.
QColor middle(const QImage& image)
{
    return at(image, image.width() / 2, image.height() / 2);
}

// A point inside the widget but clear of its outline and text: 3 points in
// from the left edge, half way down.
QColor insideEdge(const QImage& image)
{
    return at(image, 3, image.height() / 2);
}

} // namespace

class ViewLookTest : public DesignTest {};

TEST_F(ViewLookTest, HoverablePanelHighlightsAndReturns)
{
    // The label is empty, so no text covers the middle pixel and it shows the panel's own fill.
    KVPanel panel(true, 16, new QLabel);
    const QSize size(200, 80);
    EXPECT_PRED2(sameColour, middle(render(&panel, size)), KVColor::surface);
    enter(&panel);
    const QImage hovered = render(&panel, size);
    EXPECT_PRED2(sameColour, middle(hovered), KVColor::surfaceRaised);
    // The sample at x 0, half way down the 80 points of height, falls on the left outline. The
    // outline is translucent, so the expected colour is the border laid over the fill, and both
    // change on hover.
    EXPECT_PRED2(sameColour, at(hovered, 0, 40), over(KVColor::borderStrong, KVColor::surfaceRaised))
        << at(hovered, 0, 40).name().toStdString();
    leave(&panel);
    const QImage rest = render(&panel, size);
    EXPECT_PRED2(sameColour, middle(rest), KVColor::surface);
    EXPECT_PRED2(sameColour, at(rest, 0, 40), over(KVColor::border, KVColor::surface));
}

// A panel that is not hoverable still has an animator to ask, but it must stay unhovered after the
// pointer enters.
TEST_F(ViewLookTest, PanelThatIsNotHoverableNeverChanges)
{
    KVPanel panel(false, 16, new QLabel);
    enter(&panel);
    EXPECT_FALSE(panel.hover()->isHovered());
    EXPECT_PRED2(sameColour, middle(render(&panel, QSize(200, 80))), KVColor::surface);
}

// With the layout's margins at zero, the panel must take all 500 points of the host. Its content
// then starts 12 points in, which is the padding given to the constructor.
TEST_F(ViewLookTest, PanelSpansTheWidthItIsOffered)
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    auto* panel = new KVPanel(false, 12, new QLabel("x"));
    column->addWidget(panel);
    render(&host, QSize(500, 100));
    EXPECT_EQ(panel->width(), 500);
    EXPECT_EQ(panel->content()->x(), 12);
}

TEST_F(ViewLookTest, HoverRowIsClearUntilHoveredAndRounded)
{
    KVHoverRow row(new QLabel);
    const QSize size(200, 36);
    // A row at rest paints no fill, so the sample shows the background behind the widget.
    EXPECT_PRED2(sameColour, middle(render(&row, size)), KVColor::background);
    enter(&row);
    const QImage hovered = render(&row, size);
    EXPECT_PRED2(sameColour, middle(hovered), KVColor::surfaceHover);
    EXPECT_PRED2(sameColour, at(hovered, 0, 0), KVColor::background) << "the corners are rounded";
    leave(&row);
    EXPECT_PRED2(sameColour, middle(render(&row, size)), KVColor::background);
}

TEST_F(ViewLookTest, DividerIsOnePointOfTheBorderColour)
{
    KVRowDivider divider;
    const QImage image = render(&divider, QSize(300, 1));
    EXPECT_EQ(divider.height(), 1);
    EXPECT_PRED2(sameColour, middle(image), over(KVColor::border, KVColor::background));
}

TEST_F(ViewLookTest, ProgressBarFillsItsShare)
{
    // At 0.5 a bar of 200 points is filled up to 100, so x 50 lies in the filled half and x 150 in
    // the track.
    KVProgressBar bar(0.5, KVColor::safe);
    const QImage half = render(&bar, QSize(200, 4));
    EXPECT_EQ(bar.height(), 4);
    EXPECT_PRED2(sameColour, at(half, 50, 2), KVColor::safe);
    EXPECT_PRED2(sameColour, at(half, 150, 2), KVColor::surfaceRaised);
    // Fractions outside 0 to 1 are held at the ends: 1.7 still fills x 190, and -0.2 leaves even x
    // 10 as track.
    bar.setFraction(1.7);
    EXPECT_PRED2(sameColour, at(render(&bar, QSize(200, 4)), 190, 2), KVColor::safe);
    bar.setFraction(-0.2);
    EXPECT_PRED2(sameColour, at(render(&bar, QSize(200, 4)), 10, 2), KVColor::surfaceRaised);
}

TEST_F(ViewLookTest, PrimaryButtonPressedAndDisabled)
{
    QPushButton button("Start scan");
    KVPrimaryButtonStyle::apply(&button);
    const QImage rest = render(&button);
    EXPECT_EQ(button.height(), 28);
    EXPECT_PRED2(sameColour, insideEdge(rest), KVColor::accent);
    // setDown gives the pressed look without a mouse event. It is taken back before the button is
    // disabled, so that the last sample shows the disabled look alone.
    button.setDown(true);
    EXPECT_PRED2(sameColour, insideEdge(render(&button)), KVColor::accentPressed);
    button.setDown(false);
    button.setEnabled(false);
    EXPECT_PRED2(sameColour, insideEdge(render(&button)),
                 over(KVColor::withOpacity(KVColor::accent, 0.4), KVColor::background));
}

TEST_F(ViewLookTest, SecondaryButtonPressedTurnsDarker)
{
    QPushButton button("Cancel");
    KVSecondaryButtonStyle::apply(&button);
    const QImage rest = render(&button);
    EXPECT_PRED2(sameColour, insideEdge(rest), KVColor::surfaceRaised);
    // The outline is sampled at x 0 and the fill at x 3, which is why the two expected colours
    // differ on the same row.
    EXPECT_PRED2(sameColour, at(rest, 0, rest.height() / 2), over(KVColor::border, KVColor::surfaceRaised));
    button.setDown(true);
    EXPECT_PRED2(sameColour, insideEdge(render(&button)), KVColor::surface);
    // Width follows the title: 16 points of padding on each side.
    EXPECT_EQ(button.sizeHint().width(), button.fontMetrics().horizontalAdvance("Cancel") + 32);
}

TEST_F(ViewLookTest, ChipSelectionWinsOverHover)
{
    KVChip chip("All");
    EXPECT_EQ(chip.sizeHint().height(), 24);
    EXPECT_PRED2(sameColour, insideEdge(render(&chip)), KVColor::surfaceRaised);
    enter(&chip);
    EXPECT_PRED2(sameColour, insideEdge(render(&chip)), KVColor::surfaceHover);
    // The chip is still hovered when it is selected, and the sample must be the same before and
    // after the pointer leaves. The soft accent is blended over the background, not over the
    // raised fill, so selection replaces the resting fill instead of tinting it.
    chip.setSelected(true);
    EXPECT_PRED2(sameColour, insideEdge(render(&chip)), over(KVColor::accentSoft, KVColor::background));
    leave(&chip);
    EXPECT_PRED2(sameColour, insideEdge(render(&chip)), over(KVColor::accentSoft, KVColor::background));
}

TEST_F(ViewLookTest, NavTabLooksByState)
{
    KVNavBar bar(KVNavTab::overview);
    KVNavTabButton* storage = bar.button(KVNavTab::storage);
    KVNavTabButton* overview = bar.button(KVNavTab::overview);
    // The first render lays the bar out; the heights checked next depend on it.
    render(&bar);
    EXPECT_EQ(bar.height(), 36);
    EXPECT_EQ(storage->height(), 28);

    // Renders the whole bar again for each sample, so the tab's current state is in the picture.
    // The tab's own position moves the sample point into the bar's coordinates, 3 points in from
    // the tab's left edge.
    auto tabPixel = [&](KVNavTabButton* tab) {
        const QImage image = render(&bar);
        return at(image, tab->x() + 3, tab->y() + tab->height() / 2);
    };
    EXPECT_PRED2(sameColour, tabPixel(storage), KVColor::surface) << "an idle tab has no background";
    enter(storage);
    EXPECT_PRED2(sameColour, tabPixel(storage), KVColor::surfaceHover);
    leave(storage);
    EXPECT_PRED2(sameColour, tabPixel(storage), KVColor::surface);
    // Overview is the tab the bar was created with, so it is already selected when the pointer
    // enters. Its soft accent must win over the hover colour, here blended over the bar's surface.
    enter(overview);
    EXPECT_PRED2(sameColour, tabPixel(overview), over(KVColor::accentSoft, KVColor::surface));

    // 12 points of padding either side of symbol and title.
    const int symbol = storage->sizeHint().width() - 24 - 6 - storage->fontMetrics().horizontalAdvance("Storage");
    // What remains of the width after 24 of padding, 6 more and the title is the symbol. The
    // bounds are loose, accepting 9 to 19, because the exact width is not fixed here.
    EXPECT_GT(symbol, 8);
    EXPECT_LT(symbol, 20);
}

TEST_F(ViewLookTest, StatusPillTintsTextAndBackground)
{
    KVStatusPill pill("Failed", KVStatusPill::Tone::danger);
    const QImage image = render(&pill);
    // Three points in from the left is still padding, so the sample is the tint at 0.12 opacity
    // over the background, with no text in it.
    EXPECT_PRED2(sameColour, at(image, 3, image.height() / 2),
                 over(KVColor::withOpacity(KVColor::danger, 0.12), KVColor::background));
    EXPECT_EQ(pill.sizeHint().width(), pill.fontMetrics().horizontalAdvance("Failed") + 16);
}
