/*
 * Checks what a screen reader finds in the design widgets: which parts are listed, their roles,
 * names and states, and which actions they offer. The tests build real widgets, get their
 * QAccessibleInterface through accessible() and compare its answers. Several then change the
 * widget through a click, a setter or an accessibility action and ask again, so the answers have
 * to follow the widget's present state. Names are compared literally and in order, so a changed
 * label, separator or tab order in the widgets must be changed here too. The last test also counts
 * the events that updates send, through AccessibilityEvents.
 */
#include "DesignTestSupport.h"
#include "AccessibilityEvents.h"
#include "AccessibleTree.h"

#include "design/KVAccessibility.h"
#include "design/KVActionBar.h"
#include "design/KVBarGraph.h"
#include "design/KVChip.h"
#include "design/KVChipPicker.h"
#include "design/KVColor.h"
#include "design/KVEmptyState.h"
#include "design/KVFont.h"
#include "design/KVIconBadge.h"
#include "design/KVNavBar.h"
#include "design/KVNavTabButton.h"
#include "design/KVNotice.h"
#include "design/KVNumericText.h"
#include "design/KVProgressBar.h"
#include "design/KVScreenHeader.h"
#include "design/KVSearchField.h"
#include "design/KVSectionHeader.h"
#include "design/KVSecondaryButtonStyle.h"
#include "design/KVSkeletonRows.h"
#include "design/KVStatusPill.h"
#include "design/KVText.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace DesignTestSupport;

namespace {

// Keeps the children's own order, which callers rely on when they go on to pick a child by index.
// A child without an interface is not expected here: the result of child(i) is used unchecked.
QStringList childNames(QAccessibleInterface* parent)
{
    QStringList names;
    for (int i = 0; i < parent->childCount(); ++i)
        names << parent->child(i)->text(QAccessible::Name);
    return names;
}

} // namespace

class AccessibilityTest : public DesignTest {};

TEST_F(AccessibilityTest, DecorationsAreHidden)
{
    KVIconBadge badge("info.circle", KVColor::accent);
    KVProgressBar bar(0.3, KVColor::accent);
    // Both are handled as plain QWidget pointers so that one set of checks covers two unrelated
    // types.
    for (QWidget* decoration : std::initializer_list<QWidget*>{&badge, &bar}) {
        QAccessibleInterface* iface = accessible(decoration);
        ASSERT_NE(iface, nullptr);
        // The interface still exists when asked for directly; it is the invisible state, with no
        // name and no children, that tells a reader to pass over it.
        EXPECT_TRUE(iface->state().invisible);
        EXPECT_TRUE(iface->text(QAccessible::Name).isEmpty());
        EXPECT_EQ(iface->childCount(), 0);
    }
}

// The notice reads as one static text, its title and lines joined by commas, so a reader hears the
// message in one go. Only what can be pressed remains as a child of its own.
TEST_F(AccessibilityTest, NoticeIsOneElementWhoseButtonsStayReachable)
{
    KVNotice notice(KVStatusPill::Tone::warning, "Some folders couldn't be read",
                    {"~/Library/Mail", "~/Library/Safari"});
    auto* open = new QPushButton("Open Settings");
    KVSecondaryButtonStyle::apply(open);
    notice.addAction(open);
    render(&notice, QSize(400, 140));

    QAccessibleInterface* iface = accessible(&notice);
    EXPECT_EQ(iface->role(), QAccessible::StaticText);
    EXPECT_EQ(iface->text(QAccessible::Name),
              QStringLiteral("Some folders couldn't be read, ~/Library/Mail, ~/Library/Safari"));
    // An assertion that stops the test, because child(0) is dereferenced right after it.
    ASSERT_EQ(iface->childCount(), 1) << "only the button, not the texts or the badge";
    // Compares the widget behind the interface, so another button with the same role would not
    // pass.
    EXPECT_EQ(iface->child(0)->object(), open);
    EXPECT_EQ(iface->child(0)->role(), QAccessible::Button);
}

TEST_F(AccessibilityTest, EmptyStateHidesItsBadge)
{
    KVEmptyState empty("clock", KVColor::textSecondary, "No history yet", "Scan to begin.");
    render(&empty, QSize(300, 80));
    QAccessibleInterface* iface = accessible(&empty);
    QStringList visibleNames;
    // Invisible children are skipped rather than counted, so the test holds whether the badge is
    // listed as invisible or left out altogether. What remains must be the title and then the
    // message.
    for (int i = 0; i < iface->childCount(); ++i)
        if (!iface->child(i)->state().invisible)
            visibleNames << iface->child(i)->text(QAccessible::Name);
    EXPECT_EQ(visibleNames, QStringList({"No history yet", "Scan to begin."}));
}

TEST_F(AccessibilityTest, NavBarIsANamedContainerOfSelectableTabs)
{
    KVNavBar bar(KVNavTab::storage);
    QAccessibleInterface* iface = accessible(&bar);
    EXPECT_EQ(iface->role(), QAccessible::Grouping);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Sections"));
    EXPECT_EQ(childNames(iface), QStringList({"Overview", "Storage", "Cleanup", "Large Files", "Apps"}));
    // Indexes follow the order of the names just checked: 1 is Storage, the tab the bar was made
    // with, and 4 is Apps.
    QAccessibleInterface* storage = iface->child(1);
    QAccessibleInterface* apps = iface->child(4);
    EXPECT_EQ(storage->role(), QAccessible::Button);
    EXPECT_TRUE(storage->state().selected);
    EXPECT_FALSE(apps->state().selected);

    // Pressing through accessibility selects like a click.
    std::optional<KVNavTab::Case> written;
    // Starts empty, so a press that emits no signal leaves it unequal to any tab and fails the
    // comparison below.
    QObject::connect(&bar, &KVNavBar::tabSelected, [&](KVNavTab t) { written = t.id(); });
    ASSERT_NE(apps->actionInterface(), nullptr);
    apps->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(written, KVNavTab::apps);
    // The same two interfaces are asked again after the press: the selection must have left
    // Storage as well as reached Apps, so that one tab is selected and not two.
    EXPECT_TRUE(apps->state().selected);
    EXPECT_FALSE(storage->state().selected);
}

TEST_F(AccessibilityTest, ChipPickerIsAContainerWithTheSelectedTrait)
{
    // The second argument is the selected value, not a position; here the two agree, since value 1
    // belongs to the chip at index 1.
    KVChipPicker<int> picker({{0, "All"}, {1, "> 1 GB"}}, 1);
    picker.setAccessibleName("Size");
    QAccessibleInterface* iface = accessible(&picker);
    EXPECT_EQ(iface->role(), QAccessible::Grouping);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Size"));
    EXPECT_EQ(childNames(iface), QStringList({"All", "> 1 GB"}));
    EXPECT_FALSE(iface->child(0)->state().selected);
    EXPECT_TRUE(iface->child(1)->state().selected);
    // A group of radio buttons: each checkable, the selected one checked.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(iface->child(i)->role(), QAccessible::RadioButton) << i;
        EXPECT_TRUE(iface->child(i)->state().checkable) << i;
        // The state flags are bit-fields of an integer type; the cast makes this a comparison of
        // two bools. It holds for i = 1 and must be false for i = 0.
        EXPECT_EQ(bool(iface->child(i)->state().checked), i == 1) << i;
    }
    // Clicks the widget itself instead of going through accessibility, so the checked state has to
    // follow an ordinary click too. Checking one chip must uncheck the other.
    picker.chip(0)->click();
    EXPECT_TRUE(iface->child(0)->state().checked);
    EXPECT_FALSE(iface->child(1)->state().checked);
}

TEST_F(AccessibilityTest, TitlesAreHeadingsThatReadTheirText)
{
    KVScreenHeader screen("Cleanup", QStringLiteral("Scan your folders."));
    KVSectionHeader section("What was found");
    for (QWidget* header : std::initializer_list<QWidget*>{&screen, &section}) {
        QAccessibleInterface* iface = accessible(header);
        ASSERT_NE(iface, nullptr);
        ASSERT_GE(iface->childCount(), 1);
        // The title has to come first among the children, so that a reader meets the heading
        // before the text under it.
        QAccessibleInterface* title = iface->child(0);
        EXPECT_EQ(title->role(), QAccessible::Heading);
    }
    EXPECT_EQ(accessible(&screen)->child(0)->text(QAccessible::Name), QStringLiteral("Cleanup"));
    EXPECT_EQ(accessible(&section)->child(0)->text(QAccessible::Name), QStringLiteral("What was found"));
    // A heading must read its present text: a name fixed when the header was made would still say
    // Cleanup here.
    screen.setTitle("Large Files");
    EXPECT_EQ(accessible(&screen)->child(0)->text(QAccessible::Name), QStringLiteral("Large Files"));
}

// A decorative icon is left out of the tree (not listed with no role and no
// name); a plain container around it lists only what it means.
TEST_F(AccessibilityTest, DecorativeIconsAreNotInTheTree)
{
    QWidget row;
    auto* line = new QHBoxLayout(&row);
    // The icons go in first, ahead of the two widgets that mean something. If either were listed,
    // it would trip the role or name checks in the loop, or lengthen the list of roles compared at
    // the end.
    line->addWidget(new KVIconBadge("info.circle", KVColor::accent));
    line->addWidget(KVText::symbol("folder", 12, KVColor::textSecondary));
    line->addWidget(new QLabel("Downloads"));
    auto* named = new QPushButton("Open");
    line->addWidget(named);
    render(&row, QSize(300, 40));
    QAccessibleInterface* iface = accessible(&row);
    ASSERT_NE(iface, nullptr);
    QList<QAccessible::Role> roles;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        ASSERT_NE(child, nullptr) << i;
        EXPECT_NE(child->role(), QAccessible::NoRole) << i;
        EXPECT_FALSE(child->text(QAccessible::Name).isEmpty()) << i;
        roles << child->role();
    }
    // Comparing the whole list checks number and order at once: the label, then the button, and
    // nothing for the two icons.
    EXPECT_EQ(roles, (QList<QAccessible::Role>{QAccessible::StaticText, QAccessible::Button}));
}

TEST_F(AccessibilityTest, LabelsOfFieldsBarsAndPlaceholders)
{
    KVSearchField field("Search apps", "mail");
    EXPECT_EQ(accessible(field.clearButton())->text(QAccessible::Name), QStringLiteral("Clear search"));

    KVActionBar bar("3 items", "1.2 GB");
    QAccessibleInterface* barIface = accessible(&bar);
    EXPECT_EQ(barIface->text(QAccessible::Name), QStringLiteral("3 items, 1.2 GB"));
    // The interface obtained before the change is kept on purpose: its name must be put together
    // when asked for, giving 2.0 GB in place of 1.2 GB.
    bar.setDetail("2.0 GB");
    EXPECT_EQ(barIface->text(QAccessible::Name), QStringLiteral("3 items, 2.0 GB"));
    EXPECT_GT(barIface->childCount(), 0) << "its parts stay reachable";

    KVSkeletonRows rows(3);
    EXPECT_EQ(accessible(&rows)->text(QAccessible::Name), QStringLiteral("Loading"));

    KVStatusPill pill("Done", KVStatusPill::Tone::safe);
    EXPECT_EQ(accessible(&pill)->role(), QAccessible::StaticText);
    EXPECT_EQ(accessible(&pill)->text(QAccessible::Name), QStringLiteral("Done"));
}

// A screen reader moves the keyboard focus with a control's SetFocus action
// (the accessibility bus's GrabFocus): every focus stop offers it beside its
// Press, a control that takes no focus does not.
TEST_F(AccessibilityTest, FocusStopsCanBeFocusedByAScreenReader)
{
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* first = new QPushButton("First");
    auto* button = new QPushButton("Scan again");
    KVSecondaryButtonStyle::apply(button);
    auto* inert = new QPushButton("Inert");
    // Without a focus policy the button can still be pressed but is no focus stop, so it should
    // offer Press alone.
    inert->setFocusPolicy(Qt::NoFocus);
    row->addWidget(first);
    row->addWidget(button);
    row->addWidget(inert);
    render(&window);
    QApplication::setActiveWindow(&window);
    // The focus starts on another button, so that the hasFocus() check below can only pass through
    // the SetFocus action.
    first->setFocus();

    QAccessibleActionInterface* actions = accessible(button)->actionInterface();
    ASSERT_NE(actions, nullptr);
    // The list is compared in order, with Press first.
    EXPECT_EQ(actions->actionNames(),
              (QStringList{QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::setFocusAction()}));
    actions->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_TRUE(button->hasFocus());
    EXPECT_EQ(accessible(inert)->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::pressAction()});
}

// A tooltip is kept plain on screen with markup; a screen reader reads the
// text itself as the description, not the markup.
TEST_F(AccessibilityTest, ATooltipIsReadAsWritten)
{
    QLabel legend("Caches & logs, 819 KB");
    // The text holds an ampersand and a less-than sign, characters that markup gives a meaning to;
    // the description must give them back unescaped.
    KVText::setPlainToolTip(&legend, "Caches & logs · 819 KB · <1%");
    EXPECT_NE(legend.toolTip(), "Caches & logs · 819 KB · <1%") << "shown through markup";
    EXPECT_EQ(accessible(&legend)->text(QAccessible::Description), "Caches & logs · 819 KB · <1%");
    QPushButton refresh("Refresh");
    KVText::setPlainToolTip(&refresh, "Measure every category again (Ctrl+R)");
    EXPECT_EQ(accessible(&refresh)->text(QAccessible::Description), "Measure every category again (Ctrl+R)");
}

// Figures that change every second (a rolling value, a pill's text, a
// chart's samples) tell assistive technology of what they show only while
// one is active: with none, they send no event at all. Their names read
// what they show either way, so one that starts later reads them right.
TEST_F(AccessibilityTest, ChangingFiguresAreAnnouncedOnlyWhileAssistiveTechnologyIsActive)
{
    KVNumericText figure("12%", KVFont::body(), KVColor::textPrimary);
    KVStatusPill pill("Not scanned", KVStatusPill::Tone::neutral);
    KVBarGraph chart({1.0, 2.0}, KVColor::warning, 60, QString("Disk activity"));
    // The widgets are shared by both passes, and each pass sets values they do not hold yet: the
    // figure goes from 12% to 13% to 14%, the chart from two samples to three to four. A repeated
    // value might send no event and prove nothing.
    for (const bool active : {false, true}) {
        SCOPED_TRACE(active ? "active" : "none active");
        AccessibilityEvents events(active);
        events.watch({&figure, &pill, &chart});
        const QString value = active ? "14%" : "13%";
        figure.setText(value);
        pill.setText(active ? "Safe to review" : "Scanning");
        chart.setValues(active ? std::vector{1.0, 2.0, 3.0, 4.0} : std::vector{1.0, 2.0, 3.0});
        if (active) {
            // The rolling figure reports its change both as a name and as a value, once each; the
            // pill and the chart are checked for the name alone.
            EXPECT_EQ(events.count(&figure, QAccessible::NameChanged), 1);
            EXPECT_EQ(events.count(&figure, QAccessible::ValueChanged), 1);
            EXPECT_EQ(events.count(&pill, QAccessible::NameChanged), 1);
            EXPECT_EQ(events.count(&chart, QAccessible::NameChanged), 1);
        } else {
            EXPECT_EQ(events.total(), 0);
        }
        // Checked in both passes: silence must not leave a stale name behind. With none active the
        // chart already reads "Disk activity, 3 samples".
        EXPECT_EQ(accessible(&figure)->text(QAccessible::Name), value);
        EXPECT_EQ(accessible(&pill)->text(QAccessible::Name), pill.text());
        EXPECT_EQ(accessible(&chart)->text(QAccessible::Name),
                  QString("Disk activity, %1 samples").arg(active ? 4 : 3));
    }
}
