// Selection, callbacks, keyboard activation and layout of the views.
#include "DesignTestSupport.h"

#include "design/KVActionBar.h"
#include "design/KVChip.h"
#include "design/KVChipPicker.h"
#include "design/KVColor.h"
#include "design/KVContentColumn.h"
#include "design/KVEmptyState.h"
#include "design/KVFont.h"
#include "design/KVHoverAnimator.h"
#include "design/KVMotion.h"
#include "design/KVNavBar.h"
#include "design/KVNavTabButton.h"
#include "design/KVNotice.h"
#include "design/KVNumericText.h"
#include "design/KVPrimaryButtonStyle.h"
#include "design/KVScreenHeader.h"
#include "design/KVSearchField.h"
#include "design/KVSectionHeader.h"
#include "design/KVStatusPill.h"
#include "design/KVText.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>

using namespace DesignTestSupport;

namespace {

enum class Sort { name, size, date, unused };

// The caller owns the picker. Chips 0, 1 and 2 stand for name, size and date, the indexes the
// tests click by; Sort::unused has no chip, so selecting it matches none.
KVChipPicker<Sort>* makeSortPicker(Sort selection)
{
    return new KVChipPicker<Sort>({{Sort::name, "Name"}, {Sort::size, "Size"}, {Sort::date, "Date"}}, selection);
}

// The distance from the widget's parent's top to its first text baseline.
int baselineInParent(const QWidget* widget)
{
    // firstBaseline counts from the widget's own top, so adding y() brings widgets of different
    // height and offset to one scale; they must share a parent to be compared.
    return widget->y() + KVText::firstBaseline(widget, widget->height());
}

} // namespace

class ViewBehaviourTest : public DesignTest {};

TEST_F(ViewBehaviourTest, ChipPickerSelectsTheClickedChip)
{
    std::unique_ptr<KVChipPicker<Sort>> picker(makeSortPicker(Sort::unused));
    render(picker.get());
    EXPECT_EQ(picker->selectedIndex(), -1) << "no chip holds a value no chip has";

    std::vector<Sort> written;
    picker->onSelectionChange = [&](const Sort& s) { written.push_back(s); };
    click(picker->chip(1));
    EXPECT_EQ(picker->selection(), Sort::size);
    EXPECT_EQ(picker->selectedIndex(), 1);
    // A click on the chip already selected calls back again, so a listener has to bear repeats:
    // written holds size twice.
    click(picker->chip(1));
    EXPECT_EQ(written, (std::vector<Sort>{Sort::size, Sort::size}));
    EXPECT_EQ(picker->selectedIndex(), 1);

    // setSelection moves the highlight without calling back, so a listener may call it from its
    // own callback without looping.
    picker->setSelection(Sort::date);
    EXPECT_EQ(picker->selectedIndex(), 2);
    EXPECT_EQ(written.size(), 2u) << "showing a selection is not a change by the user";
    EXPECT_FALSE(picker->chip(1)->isSelected());
}

TEST_F(ViewBehaviourTest, ChipPickerSurvivesRebuildingFromItsOwnCallback)
{
    std::unique_ptr<KVChipPicker<Sort>> picker(makeSortPicker(Sort::name));
    render(picker.get());
    // Chip 2, date, is clicked and the callback replaces the chips by two others while that click
    // is still being handled. The picker must not touch the old chip afterwards, and the reference
    // s must still hold when setSelection reads it.
    picker->onSelectionChange = [&](const Sort& s) {
        picker->setChips({{Sort::name, "Name"}, {Sort::size, "Size"}});
        picker->setSelection(s);
    };
    click(picker->chip(2));
    EXPECT_EQ(picker->chipCount(), 2);
    // date is the selection, but neither new chip has it, so the index is -1 and not the stale 2.
    EXPECT_EQ(picker->selectedIndex(), -1);
}

TEST_F(ViewBehaviourTest, KeyboardActivatesButtonsChipsAndTabs)
{
    QPushButton button("Start scan");
    KVPrimaryButtonStyle::apply(&button);
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    render(&button);
    pressKey(&button, Qt::Key_Space, " ");
    EXPECT_EQ(clicks, 1);

    std::unique_ptr<KVChipPicker<Sort>> picker(makeSortPicker(Sort::name));
    render(picker.get());
    // An optional starts empty, so a key that triggers nothing fails the check, which a default
    // value might pass.
    std::optional<Sort> chosen;
    picker->onSelectionChange = [&](const Sort& s) { chosen = s; };
    pressKey(picker->chip(2), Qt::Key_Space, " ");
    EXPECT_EQ(chosen, Sort::date);

    KVNavBar bar(KVNavTab::overview);
    render(&bar);
    std::optional<KVNavTab::Case> tab;
    QObject::connect(&bar, &KVNavBar::tabSelected, [&](KVNavTab t) { tab = t.id(); });
    pressKey(bar.button(KVNavTab::apps), Qt::Key_Space, " ");
    EXPECT_EQ(tab, KVNavTab::apps);
}

TEST_F(ViewBehaviourTest, NavBarShowsExactlyOneSelectedTab)
{
    KVNavBar bar(KVNavTab::overview);
    render(&bar);
    std::vector<KVNavTab::Case> written;
    QObject::connect(&bar, &KVNavBar::tabSelected, [&](KVNavTab t) { written.push_back(t.id()); });

    auto selectedTabs = [&] {
        // Asks each tab's button, not the bar, so two lit tabs or none fail as surely as the wrong
        // one.
        std::vector<KVNavTab::Case> selected;
        for (KVNavTab tab : KVNavTab::allCases())
            if (bar.button(tab)->isSelected())
                selected.push_back(tab.id());
        return selected;
    };
    EXPECT_EQ(selectedTabs(), std::vector<KVNavTab::Case>{KVNavTab::overview});
    click(bar.button(KVNavTab::largeFiles));
    EXPECT_EQ(selectedTabs(), std::vector<KVNavTab::Case>{KVNavTab::largeFiles});
    click(bar.button(KVNavTab::largeFiles));
    EXPECT_EQ(written, (std::vector<KVNavTab::Case>{KVNavTab::largeFiles, KVNavTab::largeFiles}));
    bar.setSelection(KVNavTab::cleanup);
    EXPECT_EQ(selectedTabs(), std::vector<KVNavTab::Case>{KVNavTab::cleanup});
    EXPECT_EQ(bar.selection().id(), KVNavTab::cleanup);
}

TEST_F(ViewBehaviourTest, TabTooltipIsItsExplanationAsPlainText)
{
    KVNavBar bar(KVNavTab::overview);
    QTextDocument tooltip;
    // toolTip() holds markup, and a QTextDocument resolves it as rich text, so toPlainText gives
    // what the user reads.
    tooltip.setHtml(bar.button(KVNavTab::largeFiles)->toolTip());
    EXPECT_EQ(tooltip.toPlainText(), QStringLiteral("Files of 100 MB or more in your home folders"));

    // Markup in a tooltip text is shown as written.
    tooltip.setHtml(KVText::plainToolTip(QStringLiteral("<b>a & b</b>")));
    EXPECT_EQ(tooltip.toPlainText(), QStringLiteral("<b>a & b</b>"));
}

TEST_F(ViewBehaviourTest, SearchFieldClearButtonFollowsTheText)
{
    KVSearchField field("Search apps", QString());
    render(&field);
    EXPECT_EQ(field.height(), 28);
    std::vector<QString> written;
    QObject::connect(&field, &KVSearchField::textEdited, [&](const QString& t) { written.push_back(t); });
    EXPECT_FALSE(field.clearButton()->isVisible());

    pressKey(field.lineEdit(), Qt::Key_Space, " ");
    EXPECT_EQ(field.text(), QStringLiteral(" "));
    EXPECT_TRUE(field.clearButton()->isVisible()) << "a single space counts";

    pressKey(field.lineEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(field.clearButton()->isVisible());

    pressKey(field.lineEdit(), Qt::Key_A, "a");
    // The clear button counts as an edit by the user: it empties the field and emits an empty
    // text, the fourth entry in written.
    click(field.clearButton());
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_FALSE(field.clearButton()->isVisible());
    EXPECT_EQ(written, (std::vector<QString>{" ", "", "a", ""}));

    field.setText("mail");
    EXPECT_TRUE(field.clearButton()->isVisible());
    EXPECT_EQ(written.size(), 4u) << "showing the caller's text is not an edit";
}

TEST_F(ViewBehaviourTest, SearchFieldReturnDoesNothingMore)
{
    KVSearchField field("Search", "abc");
    render(&field);
    int changes = 0;
    QObject::connect(&field, &KVSearchField::textEdited, [&] { ++changes; });
    pressKey(field.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(field.text(), QStringLiteral("abc"));
}

TEST_F(ViewBehaviourTest, ScreenHeaderSubtitleIsOptional)
{
    KVScreenHeader header("Cleanup", std::nullopt);
    // isVisible() is false for a child of a window that has not been shown, so without rendering
    // first the next check would pass for the wrong reason.
    render(&header, QSize(600, 60));
    EXPECT_FALSE(header.subtitleLabel()->isVisible());
    header.setSubtitle(QStringLiteral("Find files you don't need anymore."));
    render(&header, QSize(600, 60));
    EXPECT_TRUE(header.subtitleLabel()->isVisible());
    EXPECT_EQ(header.subtitleLabel()->y(), header.titleLabel()->y() + header.titleLabel()->height() + 4);
}

TEST_F(ViewBehaviourTest, ScreenHeaderKeepsTrailingAtTheRightEdge)
{
    auto* button = new QPushButton("Start scan");
    KVPrimaryButtonStyle::apply(button);
    KVScreenHeader header("Cleanup", QStringLiteral("Find files"), button);
    render(&header, QSize(600, 60));
    // QRect::right() is left + width - 1, so the last column of a header 600 wide is 599.
    EXPECT_EQ(button->geometry().right(), 599);
    EXPECT_EQ(button->y(), 0) << "trailing content is top-aligned";
}

TEST_F(ViewBehaviourTest, SectionHeaderAlignsTitleAndTrailingOnOneBaseline)
{
    auto* caption = KVText::label("4 checks", KVFont::caption(), KVColor::textTertiary);
    KVSectionHeader header("What Kuvro inspects", caption);
    render(&header, QSize(500, 30));
    // Labels in different fonts have different tops even when their letters line up, so baselines
    // are compared, not edges.
    EXPECT_EQ(baselineInParent(header.titleLabel()), baselineInParent(caption));
    EXPECT_EQ(caption->geometry().right(), 499);

    auto* pill = new KVStatusPill("Live", KVStatusPill::Tone::accent);
    header.setTrailing(pill);
    render(&header, QSize(500, 30));
    EXPECT_EQ(baselineInParent(header.titleLabel()), baselineInParent(pill));
    EXPECT_EQ(pill->geometry().right(), 499);
}

TEST_F(ViewBehaviourTest, NoticeLinesWrapAndActionsRowOnlyWithActions)
{
    const QString longLine =
        QStringLiteral("~/Library/Containers/com.example.mail/Data/Library/Caches and several other folders "
                       "could not be read because access was denied");
    KVNotice notice(KVStatusPill::Tone::warning, "Some folders couldn't be read", {longLine});
    render(&notice, QSize(360, 200));
    QLabel* line = notice.lineLabels().value(0);
    ASSERT_NE(line, nullptr);
    // Two lines' height less 2 for rounding: at a font height of 15 it asks for more than 28,
    // which one line does not reach.
    EXPECT_GT(line->height(), 2 * line->fontMetrics().height() - 2) << "the line wraps";
    EXPECT_EQ(line->text(), longLine) << "and is never cut";

    KVNotice bare(KVStatusPill::Tone::neutral, "Nothing to report", {});
    render(&bare, QSize(360, 60));
    EXPECT_EQ(bare.findChildren<QPushButton*>().size(), 0);
    // Title, then nothing: the block is the title's height plus the padding.
    EXPECT_EQ(bare.sizeHint().height(), std::max(bare.titleLabel()->sizeHint().height(), 22) + 32);
}

TEST_F(ViewBehaviourTest, NoticeBreaksALongFileNameInsteadOfWideningItsPlace)
{
    // A failure line names a file; a name without spaces wider than the
    // notice must wrap too, not make the notice (and the screen) wider.
    const QString name = QString(QStringLiteral("Screen_Recording_")).repeated(12)
                         + QStringLiteral(".mov: The file is in use by another program.");
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    auto* notice = new KVNotice(KVStatusPill::Tone::danger, QStringLiteral("1 file couldn't be moved"), {name});
    column->addWidget(notice);
    // Checked on the layout's own minimum, before a size is imposed: a label that breaks only at
    // spaces would ask for the full run of 204 characters (12 times 17) and push the host past
    // 360.
    EXPECT_LT(host.minimumSizeHint().width(), 360);
    render(&host, QSize(360, 300));
    EXPECT_EQ(notice->width(), 360);
    QLabel* line = notice->lineLabels().value(0);
    ASSERT_NE(line, nullptr);
    // The line stays 16 inside the right edge: 360 - 16 = 344 is the furthest its right() may be.
    EXPECT_LE(line->geometry().right(), notice->width() - 16);
    EXPECT_GE(line->height(), 3 * line->fontMetrics().height() - 3) << "the name wraps";
    // The breaks must not show up as characters slipped into the text, so the label has to give
    // back the name unchanged.
    EXPECT_EQ(line->text(), name);
    EXPECT_EQ(line->textFormat(), Qt::PlainText);
}

TEST_F(ViewBehaviourTest, EmptyStateWrapsALongSearchTextInItsTitle)
{
    const QString title =
        QStringLiteral("No apps match \u201c") + QString(QLatin1Char('x')).repeated(150) + QStringLiteral("\u201d");
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    auto* empty = new KVEmptyState(QStringLiteral("magnifyingglass"), KVColor::textSecondary, title,
                                   QStringLiteral("Try a shorter name."));
    column->addWidget(empty);
    // 150 letters with no space would set the layout's minimum width if the title could not break
    // inside a word.
    EXPECT_LT(host.minimumSizeHint().width(), 360);
    render(&host, QSize(360, 300));
    EXPECT_LE(empty->titleLabel()->geometry().right(), 360);
    EXPECT_GE(empty->titleLabel()->height(), 2 * empty->titleLabel()->fontMetrics().height() - 2);
    EXPECT_EQ(empty->titleLabel()->text(), title);
}

TEST_F(ViewBehaviourTest, ContentColumnCentresTheScreenInAScrollArea)
{
    auto* content = new QLabel("content");
    QScrollArea area;
    area.setWidgetResizable(true);
    area.setFrameShape(QFrame::NoFrame);
    area.setWidget(new KVContentColumn(content));
    render(&area, QSize(1400, 600));
    // The content is held to 1072 wide and centred: (1400 - 1072) / 2 = 164. The height is
    // compared with itself, so only position and width are pinned.
    EXPECT_EQ(content->geometry(), QRect(164, 24, 1072, content->height()));
    render(&area, QSize(800, 600));
    // At 800 there is no room for 1072, so the side margins of 24 decide: 800 - 2 x 24 = 752.
    EXPECT_EQ(content->x(), 24);
    EXPECT_EQ(content->width(), 752);
}

TEST_F(ViewBehaviourTest, ActionBarKeepsItsMarginsInNarrowAndWideWindows)
{
    KVActionBar bar("3 items", "1.2 GB selected");
    auto* button = new QPushButton("Move to Trash");
    KVPrimaryButtonStyle::apply(button);
    bar.addAction(button);
    render(&bar, QSize(1400, bar.sizeHint().height()));
    // The button's parent is the box inside the bar. It lines up with the content column of a
    // window as wide: 1072 from 164.
    const QRect wide = button->parentWidget()->geometry();
    EXPECT_EQ(wide.width(), 1072);
    EXPECT_EQ(wide.left(), 164);
    EXPECT_EQ(bar.height() - wide.bottom() - 1, 24);
    render(&bar, QSize(700, bar.sizeHint().height()));
    EXPECT_EQ(button->parentWidget()->geometry().left(), 24);
    // The box spans 24 to 675, 652 wide, which puts the button's right edge at 652 - 16 - 1 = 635
    // in the box's own coordinates.
    EXPECT_EQ(button->parentWidget()->geometry().right(), 700 - 24 - 1);
    // Button at the trailing edge, 16 points inside the bar.
    EXPECT_EQ(button->geometry().right(), button->parentWidget()->width() - 16 - 1);
}

TEST_F(ViewBehaviourTest, NumericTextShowsNewFiguresAtOnceWithoutAnimations)
{
    KVNumericText text("3 items", KVFont::headline(), KVColor::textPrimary);
    // Animations are still off here, so the new figure is in place at once; the same call after
    // the switch is on starts a roll.
    text.setText("4 items");
    EXPECT_EQ(text.text(), QStringLiteral("4 items"));
    EXPECT_FALSE(text.isRolling());
    KVMotion::setAnimationsEnabled(true);
    text.setText("5 items");
    EXPECT_TRUE(text.isRolling());
    // Paints the widget after a roll has begun; there is nothing to compare, the drawing only has
    // to get through.
    render(&text);
}
