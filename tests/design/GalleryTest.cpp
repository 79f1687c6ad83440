// The gallery: every view of the design system in its states, rendered into
// PNG files in the build folder (tests/design/gallery/) for people to look at.
// The tests check only that each rendering succeeded at a sane size.
#include "DesignTestSupport.h"
#include "Gallery.h"

#include "design/KVActionBar.h"
#include "design/KVBarGraph.h"
#include "design/KVChip.h"
#include "design/KVChipPicker.h"
#include "design/KVColor.h"
#include "design/KVContentColumn.h"
#include "design/KVEmptyState.h"
#include "design/KVFont.h"
#include "design/KVHoverAnimator.h"
#include "design/KVHoverRow.h"
#include "design/KVIconBadge.h"
#include "design/KVMetricBlock.h"
#include "design/KVNavBar.h"
#include "design/KVNavTabButton.h"
#include "design/KVNotice.h"
#include "design/KVPanel.h"
#include "design/KVPrimaryButtonStyle.h"
#include "design/KVProgressBar.h"
#include "design/KVRowDivider.h"
#include "design/KVScreenHeader.h"
#include "design/KVSearchField.h"
#include "design/KVSecondaryButtonStyle.h"
#include "design/KVSectionHeader.h"
#include "design/KVSegmentedStorageBar.h"
#include "design/KVSheetCard.h"
#include "design/KVSheetPresenter.h"
#include "design/KVSkeletonRows.h"
#include "design/KVSparkLine.h"
#include "design/KVStatusPill.h"
#include "design/KVStorageComposition.h"
#include "design/KVText.h"
#include "design/KVTrashConfirmSheet.h"
#include "design/NativeCheckbox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using Tone = KVStatusPill::Tone;

namespace {

// Makes a styled button with no parent; whichever layout or row it is handed to has to adopt it.
// The title goes to QPushButton as it is, so a literal ampersand must be written as "&&": a single
// one would mark the next letter as a shortcut.
QPushButton* primary(const QString& title)
{
    auto* button = new QPushButton(title);
    KVPrimaryButtonStyle::apply(button);
    return button;
}

QPushButton* secondary(const QString& title)
{
    auto* button = new QPushButton(title);
    KVSecondaryButtonStyle::apply(button);
    return button;
}

// Returns the same widget, so a call can stand alone or inside an expression. Tests call it while
// building a page, long before the page is rendered, so the picture shows the hover only if the
// widget keeps that state until then.
QWidget* hovered(QWidget* widget)
{
    DesignTestSupport::enter(widget);
    return widget;
}

// Keys for the chips of sizeChips(). The tests also address chips by position, so the order there
// matters as much as the names here.
enum class SizeFilter { all, over500MB, over1GB, over5GB };

// The order of the options fixes the chip indexes, counted from 0: chip(1) is "> 500 MB" and
// chip(2) is "> 1 GB". Inserting an option in front of those would make the hovered and focused
// samples show another chip than their captions say.
KVChipPicker<SizeFilter>* sizeChips(SizeFilter selection)
{
    return new KVChipPicker<SizeFilter>({{SizeFilter::all, "All sizes"},
                                         {SizeFilter::over500MB, "> 500 MB"},
                                         {SizeFilter::over1GB, "> 1 GB"},
                                         {SizeFilter::over5GB, "> 5 GB"}},
                                        selection);
}

// The defaults give plain body text in the primary colour. To pass a colour, a caller has to pass
// the font too, which is why some calls name KVFont::body() explicitly.
QLabel* text(const QString& value, const QFont& font = KVFont::body(), const QColor& color = KVColor::textPrimary)
{
    return KVText::label(value, font, color);
}

// One list row: badge, name over detail, size; as in a screen's list.
QWidget* listRow(const QString& symbol, const QColor& tint, const QString& name, const QString& detail,
                 const QString& size)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(12);
    layout->addWidget(new KVIconBadge(symbol, tint));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(text(name));
    texts->addWidget(text(detail, KVFont::caption(), KVColor::textTertiary));
    // The stretch of 1 gives the two-line text column the spare width, so the size label ends up
    // at the right edge however short the name is.
    layout->addLayout(texts, 1);
    layout->addWidget(text(size, KVFont::body(), KVColor::textSecondary));
    // The wrapper is what callers get, not the inner row, so hovered(listRow(...)) sends the
    // pointer to the KVHoverRow.
    return new KVHoverRow(row);
}

// Stacks the rows without gaps inside a panel that does not react to the pointer. The rows must be
// fresh widgets: the layout moves each one into this column, so a row cannot be shown in two
// lists.
QWidget* list(const std::vector<QWidget*>& rows, int padding = 8)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (size_t i = 0; i < rows.size(); ++i) {
        layout->addWidget(rows[i]);
        // A divider goes between rows and none after the last: three rows get two dividers, one
        // row gets none. Writing i + 1 < size() rather than i < size() - 1 keeps the unsigned
        // arithmetic from wrapping should the condition ever be used with an empty list.
        if (i + 1 < rows.size())
            layout->addWidget(new KVRowDivider);
    }
    return new KVPanel(false, padding, column);
}

// Puts the bar in a box without margins, so the box adds nothing around it. The fraction is passed
// on unclamped on purpose: the samples with 1.7 and -0.2 depend on the bar itself dealing with
// values outside 0 to 1.
QWidget* progress(double fraction, const QColor& color)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new KVProgressBar(fraction, color));
    return box;
}

// Recent samples for the charts: a calm wave with a few bumps.
std::vector<double> wave(int count, double base, double swing, double phase = 0.0)
{
    // Sums two sines of different speed, so the curve does not look regular, and uses no random
    // numbers, so each run draws the same chart. Values stay within base ± 1.4 × swing: wave(60,
    // 22, 9) lies between 9.4 and 34.6. A swing close to the base can dip below zero, as the bound
    // for wave(60, 3, 2.5) is -0.5. A count of 0 gives an empty vector.
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(base + swing * std::sin(i * 0.23 + phase) + swing * 0.4 * std::sin(i * 0.71));
    return values;
}

// A decimal gigabyte, 10^9 bytes and not 2^30, in line with the byte counts below. Being qint64,
// it keeps a product such as 300 * GB in 64 bits.
constexpr qint64 GB = 1'000'000'000;

std::vector<KVStorageSegment> diskSegments()
{
    // The eight sizes add up to exactly diskTotal: 245.6 GB for the first seven plus 248.4 GB free
    // is 494 GB. Change one and another has to give, or the bar no longer fills. The order matters
    // too, since the StorageBar test erases and replaces segments by index.
    return {{"Applications", 38'200'000'000, KVColor::categoryApplications},
            {"Downloads", 12'400'000'000, KVColor::categoryDownloads},
            {"Documents", 21'700'000'000, KVColor::categoryDocuments},
            {"Media", 64'100'000'000, KVColor::categoryMedia},
            {"Developer", 18'900'000'000, KVColor::categoryDeveloper},
            {"Caches & logs", 6'300'000'000, KVColor::categoryCaches},
            {"System & other", 84'000'000'000, KVColor::categoryOther},
            {"Free", 248'400'000'000, KVColor::safe}};
}

// Equals the sum of diskSegments(), so a bar drawn from both is filled from end to end. The
// composed overview uses it as the capacity of the disk as well.
constexpr qint64 diskTotal = 494'000'000'000;

// A screen's content: a column with the screen's margins and spacing.
QWidget* screenContent(QVBoxLayout*& column)
{
    // Hands back two things: the widget as the result and its layout through the reference to the
    // caller's pointer, which is overwritten. The widget owns the layout, so the caller adds to
    // the column but must not delete it.
    auto* content = new QWidget;
    column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(20);
    return content;
}

KVTrashConfirmSheet* trashSheet(int count)
{
    const std::vector<std::pair<QString, qint64>> files{
        {"Holiday 2023.mov", 24'100'000'000},
        {"Backup-2024-03.zip", 11'800'000'000},
        {"ubuntu-24.04-desktop-amd64.iso", 6'100'000'000},
        {"Screen Recording 2024-02-11 at 14.32.07 — final cut for the client review.mov", 3'400'000'000},
        {"VirtualBox-7.0.14.dmg", 118'000'000},
        {"Podcast raw take 4.wav", 2'200'000'000}};
    std::vector<KVTrashConfirmSheet::Line> lines;
    for (int i = 0; i < count; ++i) {
        // The cast avoids mixing signed and unsigned in the remainder; i is at least 0 here, so it
        // changes no value.
        const auto& [name, bytes] = files[static_cast<size_t>(i) % files.size()];
        lines.push_back({FilePath(QByteArray("/home/ada/Downloads/") + name.toUtf8()), name,
                         i % 3 == 2 ? std::nullopt : std::optional<QString>("~/Downloads"), bytes + i});
    }
    // Only exactly 1 takes the singular, so an empty sheet is titled "Move 0 files to the Trash?".
    const QString title = count == 1 ? QStringLiteral("Move 1 file to the Trash?")
                                     : QStringLiteral("Move %1 files to the Trash?").arg(count);
    return new KVTrashConfirmSheet(title, "You can put them back from the Trash until you empty it.",
                                   KVTrashConfirmSheet::Lines::of(lines),
                                   "Items go to the Trash. Nothing is deleted permanently.", "Move to Trash");
}

// Makes a new block on each call, as two pages show it and a widget can have only one parent. The
// sample figures agree with each other: 15% and 8% make the 23 of the headline. The chart has a
// fixed domain of 0 to 100, so its wave of about 10 to 35 stays in the lower part instead of being
// stretched to full height.
KVMetricBlock* cpuBlock()
{
    return new KVMetricBlock("CPU", QString("cpu"), "23", QString("%"), KVColor::textPrimary,
                             KVMetricBlock::Size::medium, {{"User", "15%"}, {"System", "8%"}},
                             new KVSparkLine(wave(60, 22, 9), KVColor::accent, KVSparkLine::Domain{0, 100}));
}

} // namespace

// Common ground of the gallery pages. A page of samples fills a Gallery with rows and ends in
// renderAndSave(); a composed screen builds one root widget, renders it through the static
// Gallery::renderWidget(), saves the image itself and then deletes the root.
class GalleryTest : public DesignTest {
protected:
    // The check is an EXPECT and not an ASSERT, so the image is saved even when it fails and can
    // be looked at to see what went wrong. The name serves both as the failure message and as the
    // name passed to save(), so each page needs its own or it would replace another page's
    // picture.
    void renderAndSave(Gallery& gallery, const QString& name)
    {
        const QImage image = gallery.render();
        EXPECT_TRUE(isSaneRendering(image)) << name.toStdString();
        Gallery::save(image, name);
    }
};

TEST_F(GalleryTest, Buttons)
{
    Gallery gallery;
    auto primaryPressed = primary("Start scan");
    // setDown() puts the button in its pressed look without a mouse event and without emitting
    // clicked. The look must last until the page is rendered, which
    // PressedSamplesAreRenderedPressed checks.
    primaryPressed->setDown(true);
    auto primaryDisabled = primary("Move to Trash");
    primaryDisabled->setEnabled(false);
    auto primaryFocused = primary("Start scan");
    // Each entry holds a caption, the widget and a size, with {} where no particular size is asked
    // for. The optional fourth value names the widget to show with the keyboard focus; Qt has one
    // focus widget at a time, so the focus belongs to the sample and cannot simply be set on
    // several buttons while the page is built.
    gallery.row("Primary", {{"rest", primary("Start scan"), {}},
                            {"pressed", primaryPressed, {}},
                            {"disabled", primaryDisabled, {}},
                            {"keyboard focus", primaryFocused, {}, primaryFocused},
                            {"ampersand", primary("Scan && free up space"), {}}});
    auto secondaryPressed = secondary("Cancel");
    secondaryPressed->setDown(true);
    auto secondaryDisabled = secondary("Refresh");
    secondaryDisabled->setEnabled(false);
    auto secondaryFocused = secondary("Cancel");
    gallery.row("Secondary", {{"rest", secondary("Cancel"), {}},
                              {"pressed", secondaryPressed, {}},
                              {"disabled", secondaryDisabled, {}},
                              {"keyboard focus", secondaryFocused, {}, secondaryFocused}});
    renderAndSave(gallery, "buttons");
}

TEST_F(GalleryTest, ChipsAndSearch)
{
    Gallery gallery;
    // Chip 2 is not the selected one here, so this sample shows the hover on an idle chip. In the
    // next picker the selection is "> 1 GB", which is chip 2 itself, and the hover falls on the
    // selected chip.
    auto* hoveredIdle = sizeChips(SizeFilter::all);
    hovered(hoveredIdle->chip(2));
    auto* hoveredSelected = sizeChips(SizeFilter::over1GB);
    hovered(hoveredSelected->chip(2));
    // The selection is on chip 0 while the row puts the focus on chip 1, so the focus mark and the
    // selection can be told apart.
    auto* focusedPicker = sizeChips(SizeFilter::all);
    gallery.row("Chip picker",
                {{"first selected", sizeChips(SizeFilter::all), {}}, {"third hovered", hoveredIdle, {}}});
    gallery.row("", {{"selected and hovered", hoveredSelected, {}},
                     {"keyboard focus on the second", focusedPicker, {}, focusedPicker->chip(1)}});
    // The options have the keys 1 to 3 and the selection is 0, which matches none of them. Giving
    // an option the key 0 would turn this into an ordinary picker with a selection.
    auto* noneSelected = new KVChipPicker<int>({{1, "Name"}, {2, "Size"}, {3, "Last opened"}}, 0);
    gallery.row("No chip holds the selection", {{"", noneSelected, {}}});

    auto* withText = new KVSearchField("Search apps", "Mail");
    auto* focusedField = new KVSearchField("Search apps", "Xcode");
    // The focus target is the line edit inside the field, not the field widget, since that is
    // where typing goes.
    gallery.row("Search field", {{"empty", new KVSearchField("Search apps", ""), QSize(240, 28)},
                                 {"with text", withText, QSize(240, 28)},
                                 {"focused", focusedField, QSize(240, 28), focusedField->lineEdit()}});
    renderAndSave(gallery, "chips-and-search");
}

TEST_F(GalleryTest, NavigationBar)
{
    Gallery gallery;
    // One row for each tab, each with its own bar, so a tab added to allCases() turns up on the
    // page without a change here.
    for (KVNavTab tab : KVNavTab::allCases())
        gallery.row(tab.rawValue() + " selected", {{"", new KVNavBar(tab), {}}});
    // The pointer is over Storage while Overview is selected, so both looks appear in one bar. The
    // second bar puts the pointer on the selected tab itself.
    auto* hoveredBar = new KVNavBar(KVNavTab::overview);
    hovered(hoveredBar->button(KVNavTab::storage));
    auto* hoveredSelected = new KVNavBar(KVNavTab::overview);
    hovered(hoveredSelected->button(KVNavTab::overview));
    gallery.row("Hover", {{"Storage hovered", hoveredBar, {}}, {"selected tab hovered", hoveredSelected, {}}});
    auto* focusedBar = new KVNavBar(KVNavTab::overview);
    gallery.row("Keyboard focus", {{"on Cleanup", focusedBar, {}, focusedBar->button(KVNavTab::cleanup)}});
    renderAndSave(gallery, "navigation-bar");
}

TEST_F(GalleryTest, PanelsAndHeaders)
{
    Gallery gallery;
    auto* restPanel = new KVPanel(true, 16, text("A hoverable panel at rest"));
    auto* hoveredPanel = new KVPanel(true, 16, text("The same panel under the pointer"));
    hovered(hoveredPanel);
    auto* stillPanel = new KVPanel(false, 16, text("Not hoverable: never changes"));
    // The pointer enters this panel just as it does the previous one; only the false in the
    // constructor keeps the look at rest. Without this call the sample would prove nothing.
    hovered(stillPanel);
    gallery.row("Panel", {{"hoverable, rest", restPanel, QSize(260, 0)},
                          {"hoverable, hovered", hoveredPanel, QSize(260, 0)},
                          {"not hoverable, hovered", stillPanel, QSize(260, 0)}});

    // The header takes a single trailing widget, so two buttons have to share a box. Its margins
    // are zero so that the box does not push the buttons away from the header's edge.
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(secondary("Export"));
    row->addWidget(primary("Scan again"));
    gallery.row("Screen header",
                {{"title, subtitle, trailing buttons",
                  new KVScreenHeader("Cleanup", QString("14 items · 3.2 GB can be freed"), buttons), QSize(620, 0)}});
    gallery.row("", {{"title only", new KVScreenHeader("Storage", std::nullopt), QSize(620, 0)}});

    gallery.row(
        "Section header",
        {{"caption",
          new KVSectionHeader("What Kuvro inspects", text("4 checks", KVFont::caption(), KVColor::textTertiary)),
          QSize(300, 0)},
         {"pill", new KVSectionHeader("Free space over time", new KVStatusPill("Live", Tone::accent)), QSize(300, 0)},
         {"nothing trailing", new KVSectionHeader("History"), QSize(300, 0)}});
    renderAndSave(gallery, "panels-and-headers");
}

TEST_F(GalleryTest, Notices)
{
    Gallery gallery;
    const QSize size(460, 0);
    // The notice has two lines, not three: the last two string literals have no comma between them
    // and are joined by the compiler. A comma added there would split the sentence in two.
    auto* warning = new KVNotice(Tone::warning, "Some folders couldn't be read",
                                 {"~/Library/Mail", "~/Library/Safari and 3 more folders were skipped "
                                                    "because Kuvro may not read them."});
    warning->addAction(secondary("Open Settings"));
    auto* danger = new KVNotice(Tone::danger, "2 items couldn't be moved to the Trash",
                                {"“Report.pdf” is in use by another app."});
    danger->addAction(secondary("Try again"));
    danger->addAction(secondary("Show in Files"));
    gallery.row("Notice", {{"warning, lines and an action", warning, size}, {"danger, two actions", danger, size}});
    gallery.row("", {{"safe", new KVNotice(Tone::safe, "Moved to the Trash", {"3 files · 2.4 GB"}), size},
                     {"accent", new KVNotice(Tone::accent, "Measuring sizes", {"This takes a moment."}), size}});
    // An empty list of lines leaves a notice made of its title alone.
    gallery.row("", {{"neutral, no lines", new KVNotice(Tone::neutral, "Nothing to report", {}), size}});
    renderAndSave(gallery, "notices");
}

TEST_F(GalleryTest, PlaceholdersBadgesAndPills)
{
    Gallery gallery;
    auto* empty = new KVPanel(false, 16,
                              new KVEmptyState("clock", KVColor::textSecondary, "No scans yet",
                                               "Run a scan to see what can be freed. Nothing is "
                                               "changed until you confirm.",
                                               primary("Start scan")));
    // Leaves out the last argument, the button, which the sample above it passes.
    auto* noMatch =
        new KVPanel(false, 16,
                    new KVEmptyState("line.3.horizontal.decrease.circle", KVColor::accent,
                                     "Nothing matches these filters", "Try a smaller size or another kind."));
    gallery.row("Empty state", {{"with an action", empty, QSize(380, 0)}, {"without", noMatch, QSize(380, 0)}});

    // The parameter type is spelled out because a nested brace list, as the calls below pass it,
    // cannot be deduced for an auto parameter. Inside the lambda `list` is this parameter and
    // hides the helper function of that name.
    auto badges = [](std::vector<std::pair<QString, QColor>> list) {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        for (const auto& [symbol, tint] : list)
            row->addWidget(new KVIconBadge(symbol, tint));
        return box;
    };
    gallery.row("Icon badge", {{"tones",
                                badges({{"info.circle", KVColor::textSecondary},
                                        {"checkmark.circle", KVColor::safe},
                                        {"exclamationmark.triangle", KVColor::warning},
                                        {"xmark.octagon", KVColor::danger},
                                        {"info.circle", KVColor::accent}}),
                                {}},
                               {"cleanup categories",
                                badges({{"shippingbox.fill", KVColor::warning},
                                        {"arrow.down.circle.fill", KVColor::blue},
                                        {"scalemass.fill", KVColor::purple},
                                        {"internaldrive.fill", KVColor::safe}}),
                                {}},
                               {"storage categories",
                                badges({{"app", KVColor::categoryApplications},
                                        {"arrow.down.circle", KVColor::categoryDownloads},
                                        {"doc", KVColor::categoryDocuments},
                                        {"photo.on.rectangle", KVColor::categoryMedia},
                                        {"hammer", KVColor::categoryDeveloper},
                                        {"internaldrive", KVColor::categoryCaches}}),
                                {}}});

    // The five pills share one box and so form one sample. The caption names the tones in the
    // order they are added, so the two must be changed together.
    auto* pills = new QWidget;
    auto* pillRow = new QHBoxLayout(pills);
    pillRow->setContentsMargins(0, 0, 0, 0);
    pillRow->setSpacing(8);
    pillRow->addWidget(new KVStatusPill("Waiting", Tone::neutral));
    pillRow->addWidget(new KVStatusPill("Done", Tone::safe));
    pillRow->addWidget(new KVStatusPill("Checking", Tone::warning));
    pillRow->addWidget(new KVStatusPill("2 items", Tone::danger));
    pillRow->addWidget(new KVStatusPill("Live", Tone::accent));
    gallery.row("Status pill", {{"neutral, safe, warning, danger, accent", pills, {}}});

    gallery.row("Skeleton rows", {{"4 rows", new KVPanel(false, 8, new KVSkeletonRows(4)), QSize(480, 0)},
                                  {"1 row", new KVPanel(false, 8, new KVSkeletonRows(1)), QSize(480, 0)}});
    renderAndSave(gallery, "placeholders");
}

TEST_F(GalleryTest, ListsAndProgress)
{
    Gallery gallery;
    QWidget* hoveredRow =
        listRow("arrow.down.circle.fill", KVColor::blue, "Xcode_15.dmg", "~/Downloads · 94 days old", "7.9 GB");
    // The row is hovered before it is handed to list(), while the pointer is still at hand; its
    // place between the two other rows makes it the second, as the caption says.
    hovered(hoveredRow);
    gallery.row(
        "Rows in a panel, the second hovered",
        {{"",
          list({listRow("shippingbox.fill", KVColor::warning, "Kuvro-Installer.pkg", "~/Downloads · 12 days old",
                        "182 MB"),
                hoveredRow,
                listRow("scalemass.fill", KVColor::purple, "Holiday 2023.mov", "~/Movies · 221 days old", "4.1 GB")}),
          QSize(520, 0)}});

    // The last two fractions lie outside 0 to 1, and progress() passes them on as they are, so
    // these samples show how the bar limits its own input.
    gallery.row("Progress bar", {{"0.5 safe", progress(0.5, KVColor::safe), QSize(200, 4)},
                                 {"0.12 accent", progress(0.12, KVColor::accent), QSize(200, 4)},
                                 {"1.7 (full)", progress(1.7, KVColor::blue), QSize(200, 4)},
                                 {"-0.2 (empty)", progress(-0.2, KVColor::purple), QSize(200, 4)}});
    renderAndSave(gallery, "lists-and-progress");
}

TEST_F(GalleryTest, ActionBar)
{
    Gallery gallery;
    // Makes a new bar for each window width, since a widget placed in the first row could not also
    // stand in the second.
    auto makeBar = [] {
        auto* bar = new KVActionBar("3 files selected", "12.4 GB");
        bar->addAction(secondary("Exclude"));
        bar->addAction(primary("Move to Trash"));
        return bar;
    };
    // The two widths show both sides of the bar's limit. By the captions, 1072 centred in 1200
    // leaves 64 on each side, whereas 640 less 24 on each side leaves 592 for the bar.
    gallery.row("Action bar", {{"in a 1200-point window: 1072 wide, centred", makeBar(), QSize(1200, -1)}});
    gallery.row("", {{"in a 640-point window: 24 from each side", makeBar(), QSize(640, -1)}});
    renderAndSave(gallery, "action-bar");
}

TEST_F(GalleryTest, ComposedScreen)
{
    // A screen built only from the views, to judge them together.
    auto* window = new QWidget;
    // The window has no parent, so this test owns it and deletes it at the end. Margins and
    // spacing are zero, which lets each section below bring its own distances.
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(16, 12, 16, 0);
    top->addWidget(new KVNavBar(KVNavTab::largeFiles));
    // The stretch takes the rest of the line, so the navigation bar stays at the left in its own
    // width. The layout itself has no owner until addLayout() below hands it to the window.
    top->addStretch(1);
    outer->addLayout(top);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->addWidget(
        new KVScreenHeader("Large Files", QString("18 files of 100 MB or more · 46.2 GB"), secondary("Rescan")));

    auto* filters = new QHBoxLayout;
    filters->setSpacing(12);
    filters->addWidget(sizeChips(SizeFilter::over1GB));
    // The stretch between chips and search field pushes them to opposite ends, and the fixed width
    // below keeps the field from taking a share of that space.
    filters->addStretch(1);
    auto* search = new KVSearchField("Search files", "");
    search->setFixedWidth(220);
    filters->addWidget(search);
    column->addLayout(filters);

    auto* notice = new KVNotice(Tone::warning, "Some folders couldn't be read",
                                {"2 folders were skipped. Their files are not listed."});
    column->addWidget(notice);

    auto* section = new QVBoxLayout;
    section->setSpacing(8);
    auto* counts = text("3 shown", KVFont::caption(), KVColor::textTertiary);
    section->addWidget(new KVSectionHeader("Files", counts));
    // Kept in a variable because it is hovered first and then placed as the middle row of the
    // list.
    QWidget* second = listRow("doc.zipper", KVColor::accent, "Backup-2024-03.zip", "~/Documents/Archives", "11.8 GB");
    hovered(second);
    section->addWidget(
        list({listRow("photo.on.rectangle", KVColor::categoryMedia, "Holiday 2023.mov", "~/Movies", "24.1 GB"), second,
              listRow("internaldrive", KVColor::blue, "ubuntu-24.04-desktop-amd64.iso", "~/Downloads", "6.1 GB")}));
    column->addLayout(section);

    // The label and the bar are set separately: "38 %" is plain text and 0.38 is the fraction, so
    // a change to one needs the same change to the other.
    auto* usage = new QWidget;
    auto* usageLayout = new QVBoxLayout(usage);
    usageLayout->setContentsMargins(0, 0, 0, 0);
    usageLayout->setSpacing(8);
    auto* usageText = new QHBoxLayout;
    usageText->addWidget(text("Share of home folder", KVFont::caption(), KVColor::textSecondary));
    usageText->addStretch(1);
    usageText->addWidget(text("38 %", KVFont::caption(), KVColor::textSecondary));
    usageLayout->addLayout(usageText);
    usageLayout->addWidget(new KVProgressBar(0.38, KVColor::accent));
    column->addWidget(new KVPanel(true, 16, usage));
    // Takes the height that is left, so the sections stay together at the top instead of being
    // spread over the column.
    column->addStretch(1);

    // The stretch of 1 gives the content all spare height, which holds the action bar, added after
    // it with no stretch, at the bottom of the window.
    outer->addWidget(new KVContentColumn(content), 1);
    // The amount is text, not computed, but it fits the list: 24.1 GB and 11.8 GB, the first two
    // files, make 35.9 GB.
    auto* bar = new KVActionBar("2 files selected", "35.9 GB");
    bar->addAction(secondary("Exclude"));
    bar->addAction(primary("Move to Trash"));
    outer->addWidget(bar);

    const QImage image = Gallery::renderWidget(window, QSize(1100, 820));
    EXPECT_TRUE(isSaneRendering(image));
    Gallery::save(image, "screen");
    // renderWidget() leaves the widget with the caller, and the window goes only after the image
    // is taken. Deleting the root deletes its whole tree, so none of the widgets built above may
    // be deleted separately.
    delete window;
}

TEST_F(GalleryTest, MetricBlocks)
{
    Gallery gallery;
    const QSize tile(232, 0);
    auto panel = [](QWidget* block) { return new KVPanel(true, 16, block); };
    gallery.row(
        "Metric block",
        {{"large, untinted, symbol and unit",
          panel(new KVMetricBlock("Free space", QString("internaldrive"), "248.4", QString("GB"))), tile},
         {"tinted safe",
          panel(new KVMetricBlock("Freed so far", QString("checkmark.circle"), "12.6", QString("GB"), KVColor::safe)),
          tile},
         {"no symbol, no unit", panel(new KVMetricBlock("Items found", std::nullopt, "1,284", std::nullopt)), tile}});
    // A detail is a label and a value, with a tint as an optional third part, as on "Used". The
    // figures agree: 11.2 of 16 GB is 70%. The last sample has five details, one with an overlong
    // label, and is wider than the others at 300 instead of 232.
    gallery.row("Details",
                {{"one detail",
                  panel(new KVMetricBlock("Last scan", QString("magnifyingglass"), "3.2", QString("GB"),
                                          KVColor::textPrimary, KVMetricBlock::Size::medium, {{"Found", "214 items"}})),
                  tile},
                 {"two details, tinted",
                  panel(new KVMetricBlock("Memory", QString("memorychip"), "11.2", QString("GB"), KVColor::textPrimary,
                                          KVMetricBlock::Size::medium,
                                          {{"Used", "70%", KVColor::warning}, {"Total", "16 GB"}})),
                  tile},
                 {"five details: three, then two",
                  panel(new KVMetricBlock("Cleanup potential", QString("sparkles"), "9.8", QString("GB"),
                                          KVColor::accent, KVMetricBlock::Size::medium,
                                          {{"Installers", "1.2 GB"},
                                           {"Downloads", "3.4 GB"},
                                           {"Heavy files", "4.9 GB"},
                                           {"Caches", "310 MB"},
                                           {"A very long label that is cut", "12,345,678 items"}})),
                  QSize(300, 0)}});
    // The bar graph gets 44 values for 60 slots, so 16 slots have no value. The spark line of the
    // free space has no domain, unlike the CPU one, so its scale has to come from the values,
    // which lie between 241.6 and 258.4.
    gallery.row("With a chart",
                {{"spark line", panel(cpuBlock()), tile},
                 {"bar graph",
                  panel(new KVMetricBlock("Disk activity", QString("arrow.up.arrow.down"), "3.2", QString("MB/s"),
                                          KVColor::textPrimary, KVMetricBlock::Size::medium,
                                          {{"Read", "2.9 MB/s"}, {"Write", "310 KB/s"}},
                                          new KVBarGraph(wave(44, 3, 2.5), KVColor::blue, 60))),
                  tile},
                 {"free space history, safe",
                  panel(new KVMetricBlock("Free space", QString("chart.xyaxis.line"), "248.4", QString("GB"),
                                          KVColor::safe, KVMetricBlock::Size::large, {},
                                          new KVSparkLine(wave(36, 250, 6, 1.2), KVColor::safe))),
                  tile}});
    renderAndSave(gallery, "metric-blocks");
}

TEST_F(GalleryTest, Charts)
{
    Gallery gallery;
    const QSize wide(240, 32);
    // No capacity is passed, so the default of 60 slots applies. The counts lie on both sides of
    // it: 20 values leave 40 slots without one, and of 90 the oldest 30 are dropped.
    gallery.row("Bar graph, 60 slots",
                {{"no values: stubs", new KVBarGraph({}, KVColor::blue), wide},
                 {"20 values: stubs on the left", new KVBarGraph(wave(20, 5, 4), KVColor::blue), wide},
                 {"90 values: the newest 60", new KVBarGraph(wave(90, 5, 4), KVColor::accent), wide}});
    // Awkward input for the graph: a zero and a negative value among fractions, 5 values for 12
    // slots, 60 slots in a width of 80, which is about 1.3 for each bar with its gap, and a
    // capacity of 0 although there are values.
    gallery.row("",
                {{"fractions (scale 1)", new KVBarGraph({0.1, 0.5, 0.9, 1.0, 0.25, 0.0, -1.0, 0.7}, KVColor::safe, 8),
                  QSize(160, 32)},
                 {"12 slots, up to 400", new KVBarGraph({400, 100, 250, 50, 320}, KVColor::purple, 12), QSize(160, 32)},
                 {"narrow: bars 1 wide", new KVBarGraph(wave(60, 5, 4), KVColor::blue), QSize(80, 32)},
                 {"capacity 0: nothing", new KVBarGraph({1, 2, 3}, KVColor::blue, 0), QSize(80, 32)}});
    // The same kind of wave without and with a fixed domain, then values on both sides of one: 150
    // and 120 lie above 100, -5 and -20 below 0.
    gallery.row(
        "Spark line",
        {{"60 samples, no domain", new KVSparkLine(wave(60, 40, 20), KVColor::accent), wide},
         {"domain 0...100", new KVSparkLine(wave(60, 30, 12), KVColor::blue, KVSparkLine::Domain{0, 100}), wide},
         {"values beyond the domain",
          new KVSparkLine({150, 120, 60, -5, -20, 40}, KVColor::danger, KVSparkLine::Domain{0, 100}), wide}});
    // The smallest inputs, where the usual scaling has nothing to divide by: a single value has no
    // step from one point to the next, and equal values have a range of 0. Two different values
    // are the first ordinary line.
    gallery.row("", {{"no values: nothing", new KVSparkLine({}, KVColor::accent), QSize(160, 32)},
                     {"one value: flat, mid height", new KVSparkLine({7}, KVColor::safe), QSize(160, 32)},
                     {"all equal: flat", new KVSparkLine({3, 3, 3, 3}, KVColor::purple), QSize(160, 32)},
                     {"two values", new KVSparkLine({1, 2}, KVColor::warning), QSize(160, 32)}});
    renderAndSave(gallery, "charts");
}

TEST_F(GalleryTest, StorageBar)
{
    Gallery gallery;
    const QSize size(560, 0);
    gallery.row(
        "Regular, legend in 4 columns",
        {{"", new KVSegmentedStorageBar(diskSegments(), diskTotal, KVSegmentedStorageBar::Height::regular, true, 4),
          size}});
    auto* hoveredBar =
        new KVSegmentedStorageBar(diskSegments(), diskTotal, KVSegmentedStorageBar::Height::large, true, 2);
    // Stands in for the pointer, which cannot move over a bar while the page is built. The segment
    // is found by its label, so the text must match the one in diskSegments() exactly.
    hoveredBar->pointerEntered("Media");
    gallery.row("Large, legend in 2 columns, Media pointed at", {{"", hoveredBar, size}});

    auto measuring = diskSegments();
    // Removes the segments at 2 to 5, Documents to Caches & logs, since the end of the range is
    // not included. Applications, Downloads, System & other and Free remain, so index 2 is now
    // System & other, which the next line replaces. An added or moved segment in diskSegments()
    // would shift these indexes.
    measuring.erase(measuring.begin() + 2, measuring.begin() + 6);
    measuring[2] = {"Not yet measured", 0, KVColor::categoryOther};
    auto* zeroHovered =
        new KVSegmentedStorageBar(measuring, diskTotal, KVSegmentedStorageBar::Height::regular, true, 2);
    zeroHovered->pointerEntered("Not yet measured");
    gallery.row("A 0-byte segment: legend only; pointing at it dims every segment", {{"", zeroHovered, size}});
    // With a total of 300 GB the first seven segments take 245.6, so only 54.4 of the 248.4 GB of
    // Free still fit. A total of 0 is the case in which no share can be computed, and 100 of 100
    // the one in which a single segment takes the whole bar.
    gallery.row(
        "Edge cases",
        {{"total 0: background only",
          new KVSegmentedStorageBar(diskSegments(), 0, KVSegmentedStorageBar::Height::regular, false), QSize(270, 0)},
         {"segments beyond the total are cut",
          new KVSegmentedStorageBar(diskSegments(), 300 * GB, KVSegmentedStorageBar::Height::large, false),
          QSize(270, 0)},
         {"one segment, the whole total",
          new KVSegmentedStorageBar({{"Used", 100, KVColor::categoryOther}}, 100, KVSegmentedStorageBar::Height::large,
                                    false),
          QSize(270, 0)}});
    renderAndSave(gallery, "storage-bar");
}

TEST_F(GalleryTest, Sheets)
{
    Gallery gallery;
    // The counts cover the plural, the singular and the empty sheet. The next row adds 13, one
    // more than the twelve rows its caption speaks of, so that the line for the rest appears with
    // the smallest possible number.
    gallery.row("Trash confirmation", {{"3 lines", trashSheet(3), {}},
                                       {"1 line", trashSheet(1), {}},
                                       {"no lines: confirm disabled", trashSheet(0), {}}});
    // Needs a variable, since the entry names the sheet and also the button inside it that gets
    // the focus.
    auto* focused = trashSheet(2);
    gallery.row("", {{"13 lines: twelve rows scroll, then 1 more", trashSheet(13), {}},
                     {"keyboard focus on Cancel", focused, {}, focused->cancelButton()},
                     {"a sheet card of 556 with any content",
                      new KVSheetCard(556, text("Detail sheets draw their own content in a card.")),
                      {}}});
    renderAndSave(gallery, "sheets");
}

TEST_F(GalleryTest, SheetOverScreen)
{
    QVBoxLayout* column = nullptr;
    QWidget* content = screenContent(column);
    column->addWidget(
        new KVScreenHeader("Large Files", QString("18 files of 100 MB or more · 46.2 GB"), secondary("Rescan")));
    column->addWidget(
        list({listRow("photo.on.rectangle", KVColor::categoryMedia, "Holiday 2023.mov", "~/Movies", "24.1 GB"),
              listRow("doc.zipper", KVColor::accent, "Backup-2024-03.zip", "~/Documents/Archives", "11.8 GB"),
              listRow("internaldrive", KVColor::blue, "ubuntu-24.04-desktop-amd64.iso", "~/Downloads", "6.1 GB")}));
    column->addStretch(1);
    // The item is only a number; the function turns it into the sheet to show, so setItem(3) asks
    // for a confirmation with three lines. The item is set before rendering, otherwise the picture
    // would show the bare screen.
    auto* presenter = new KVSheetPresenter<int>(content, [](int count) { return trashSheet(count); });
    presenter->setItem(3);
    const QImage image = Gallery::renderWidget(presenter, QSize(900, 640));
    EXPECT_TRUE(isSaneRendering(image));
    Gallery::save(image, "sheet-over-screen");
    delete presenter;
}

TEST_F(GalleryTest, Checkboxes)
{
    Gallery gallery;
    using State = NativeCheckbox::State;
    // Makes a new checkbox for each sample, as each state is set on its own widget before the row
    // takes it.
    auto box = [](State state) { return new NativeCheckbox(state, "Select"); };
    auto* hoveredOff = box(State::off);
    hovered(hoveredOff);
    auto* pressedOff = box(State::off);
    pressedOff->setDown(true);
    auto* pressedOn = box(State::on);
    pressedOn->setDown(true);
    auto* disabledOn = box(State::on);
    disabledOn->setEnabled(false);
    auto* disabledOff = box(State::off);
    disabledOff->setEnabled(false);
    // Two samples on this page want the focus, so neither calls setFocus() here; each names itself
    // as the focus target of its entry in the row.
    auto* focusedOn = box(State::on);
    auto* focusedOff = box(State::off);
    gallery.row("Native checkbox", {{"off", box(State::off), {}},
                                    {"mixed", box(State::mixed), {}},
                                    {"on", box(State::on), {}},
                                    {"off, hovered", hoveredOff, {}},
                                    {"off, pressed", pressedOff, {}},
                                    {"on, pressed", pressedOn, {}}});
    gallery.row("", {{"on, disabled", disabledOn, {}},
                     {"off, disabled", disabledOff, {}},
                     {"on, keyboard focus", focusedOn, {}, focusedOn},
                     {"off, keyboard focus", focusedOff, {}, focusedOff}});

    // Captures by reference to reach box, which is fine as the lambda is used only within this
    // test. The cast makes its result a QWidget*, the element type list() takes.
    auto selectionRow = [&](State state, const QString& name, const QFont& font, const QString& size) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(8, 8, 8, 8);
        layout->setSpacing(10);
        layout->addWidget(box(state));
        // The stretch lets the name fill the middle, so the checkbox stays at the left and the
        // sizes line up at the right in all three rows.
        layout->addWidget(text(name, font), 1);
        layout->addWidget(text(size, KVFont::body(), KVColor::textSecondary));
        return static_cast<QWidget*>(new KVHoverRow(row));
    };
    gallery.row("In list rows",
                {{"",
                  list({selectionRow(State::mixed, "Old Downloads", KVFont::headline(), "2 of 3 selected · 4.1 GB"),
                        selectionRow(State::on, "Xcode_15.dmg", KVFont::body(), "7.9 GB"),
                        selectionRow(State::off, "Kuvro-Installer.pkg", KVFont::body(), "182 MB")}),
                  QSize(420, 0)}});
    renderAndSave(gallery, "checkboxes");
}

TEST_F(GalleryTest, ComposedOverview)
{
    // Metric tiles and the storage bar together, as the Overview shows them.
    QVBoxLayout* column = nullptr;
    QWidget* content = screenContent(column);
    column->addWidget(new KVScreenHeader("Overview", QString("Plenty of room."), primary("Scan && free up space")));

    auto* tiles = new QGridLayout;
    tiles->setSpacing(12);
    auto tile = [](QWidget* block) { return new KVPanel(true, 16, block); };
    // The sample figures belong together: 248.4 free and 245.6 used make the 494 GB of diskTotal.
    tiles->addWidget(
        tile(new KVMetricBlock("Free space", QString("internaldrive"), "248.4", QString("GB"), KVColor::safe,
                               KVMetricBlock::Size::large, {{"Total", "494 GB"}, {"Used", "245.6 GB"}})),
        0, 0);
    tiles->addWidget(tile(cpuBlock()), 0, 1);
    tiles->addWidget(
        tile(new KVMetricBlock("Memory", QString("memorychip"), "11.2", QString("GB"), KVColor::textPrimary,
                               KVMetricBlock::Size::medium, {{"Used", "70%"}, {"Total", "16 GB"}},
                               new KVSparkLine(wave(60, 68, 3, 2.0), KVColor::purple, KVSparkLine::Domain{0, 100}))),
        0, 2);
    tiles->addWidget(tile(new KVMetricBlock("Disk activity", QString("arrow.up.arrow.down"), "3.2", QString("MB/s"),
                                            KVColor::textPrimary, KVMetricBlock::Size::medium,
                                            {{"Read", "2.9 MB/s"}, {"Write", "310 KB/s"}},
                                            new KVBarGraph(wave(60, 3, 2.5, 0.5), KVColor::blue, 60))),
                     0, 3);
    // Equal stretch makes the four columns share the spare width alike. The limit must follow the
    // number of tiles: a fifth column would be left without stretch.
    for (int c = 0; c < 4; ++c)
        tiles->setColumnStretch(c, 1);
    column->addLayout(tiles);

    column->addWidget(
        new KVSectionHeader("Where the space goes", text("494 GB disk", KVFont::caption(), KVColor::textTertiary)));
    // The split as the root view builds it, halfway through a measurement.
    const StorageComposition composition(
        DiskSpaceInfo{248'400'000'000, diskTotal, std::nullopt},
        {{StorageCategory::applications, 38'200'000'000},
         {StorageCategory::downloads, 12'400'000'000},
         {StorageCategory::documents, 21'700'000'000},
         {StorageCategory::media, 64'100'000'000}},
        {StorageCategory::applications, StorageCategory::downloads, StorageCategory::documents},
        StorageCategory::media);
    // Segments and total must describe the same disk, hence diskTotal in both. Of 494 GB, 248.4
    // are free, so 245.6 are used; the four sizes above make 136.4, which leaves 109.2 that no
    // listed category accounts for.
    auto* bar = new KVSegmentedStorageBar(KVStorageComposition::segments(composition), diskTotal,
                                          KVSegmentedStorageBar::Height::regular, true, 4);
    column->addWidget(new KVPanel(false, 16, bar));
    column->addStretch(1);

    auto* window = new KVContentColumn(content);
    const QImage image = Gallery::renderWidget(window, QSize(1100, 560));
    EXPECT_TRUE(isSaneRendering(image));
    Gallery::save(image, "overview");
    // Deleted only after the image is taken, as renderWidget() leaves the widget to its caller.
    delete window;
}

TEST_F(GalleryTest, PressedSamplesAreRenderedPressed)
{
    // The pressed checkbox and button of the gallery pages show the pressed
    // colour, not the rest colour: showing and focusing the sample must not
    // release them.
    NativeCheckbox box(NativeCheckbox::State::on, "Pressed");
    // Set before rendering, as on the gallery pages, so the check covers the same path as the
    // pictures. The checkbox lives on the stack, which works because renderWidget() does not take
    // it over.
    box.setDown(true);
    const QImage checkbox = Gallery::renderWidget(&box, QSize(20, 20));
    // The point lies on the vertical middle line, 4 below the top of a 20 by 20 image.
    // EXPECT_PRED2 reports both colours when they differ, which a plain EXPECT_TRUE would not.
    EXPECT_PRED2(DesignTestSupport::sameColour, checkbox.pixelColor(10, 4), KVColor::accentPressed);

    QPushButton button("Start scan");
    KVPrimaryButtonStyle::apply(&button);
    // A second button with the same title, style and size, so the pressed state is the only
    // difference between the two images.
    QPushButton rest("Start scan");
    KVPrimaryButtonStyle::apply(&rest);
    button.setDown(true);
    const QImage pressed = Gallery::renderWidget(&button, QSize(120, 32));
    const QImage atRest = Gallery::renderWidget(&rest, QSize(120, 32));
    // Checks the button after it was rendered: had showing or focusing it released it, this would
    // fail and tell a lost press from a style that merely looks the same.
    EXPECT_TRUE(button.isDown());
    // The point is at mid height, 4 from the left edge of a button 120 wide, so it hits the
    // background and not the centred title. Only a difference is asked for, not a certain colour.
    EXPECT_NE(pressed.pixelColor(4, 16), atRest.pixelColor(4, 16)) << "pressed differs from rest";
}
