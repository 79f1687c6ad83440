// A composed screen as a Linux screen reader sees it through the accessible
// interfaces: a main window with the navigation bar, a list of clickable rows
// with checkboxes, and a screen key's button. Walked in-process, and pressed
// through the accessible actions only.
#include "AccessibleTree.h"
#include "DesignTestSupport.h"

#include "DesktopActionsRecorder.h"
#include "ListRowValues.h"

#include "design/KVAccessibility.h"
#include "design/KVNavBar.h"
#include "design/NativeCheckbox.h"
#include "platform/ManualClock.h"
#include "screens/apps/AppsView.h"
#include "screens/cleanup/CleanupCompletedView.h"
#include "screens/cleanup/CleanupResultsView.h"
#include "screens/common/ClickableRow.h"
#include "screens/common/RowListView.h"
#include "screens/common/ScreenKey.h"
#include "screens/largefiles/LargeFilesView.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

#include <functional>

namespace {

// Searches depth first and returns the first descendant whose role and exact name both match;
// `node` itself is never tested. A control is checked before its own children, so an outer match
// wins over one nested inside it. The result is null when nothing matches, which is why callers
// assert on it before use.
QAccessibleInterface* findByName(QAccessibleInterface* node, QAccessible::Role role, const QString& name)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        // A null child is skipped because both the role check and the recursion would dereference
        // it.
        if (!child)
            continue;
        if (child->role() == role && child->text(QAccessible::Name) == name)
            return child;
        if (QAccessibleInterface* found = findByName(child, role, name))
            return found;
    }
    return nullptr;
}

} // namespace

// Each control reports back into plain members of the fixture, so a test presses something through
// its accessible interface and then reads `selected`, `shownTab` or `trashPresses`. A row and its
// checkbox both end in toggle(), which keeps the two in step whichever one was pressed.
class AccessibleScreenTest : public DesignTest {
protected:
    // The widgets are created without a parent; the layouts and setCentralWidget() reparent them,
    // so `window` ends up owning the whole screen.
    void SetUp() override
    {
        DesignTest::SetUp();
        window = std::make_unique<QMainWindow>();
        auto* screen = new QWidget;
        auto* column = new QVBoxLayout(screen);
        nav = new KVNavBar(KVNavTab::largeFiles);
        // The handler only records the tab's raw value. `shownTab` stays empty until a tab is
        // chosen, and the bar gets no help from here in showing its new selection.
        QObject::connect(nav, &KVNavBar::tabSelected, [this](KVNavTab tab) { shownTab = tab.rawValue(); });
        column->addWidget(nav);
        for (const QString& name : {QStringLiteral("clip.mov"), QStringLiteral("backup.zip")}) {
            auto* content = new QWidget;
            auto* line = new QHBoxLayout(content);
            auto* box = new NativeCheckbox(NativeCheckbox::State::off, name);
            QObject::connect(box, &NativeCheckbox::toggleRequested, [this, name] { toggle(name); });
            line->addWidget(box);
            line->addWidget(new QLabel(name));
            line->addWidget(new QLabel(QStringLiteral("1 GB")));
            auto* row = new ClickableRow(content);
            // The row's name carries the size while the checkbox has the bare file name, so the
            // two can be told apart by name as well as by role.
            row->setAccessibleName(name + QStringLiteral(", 1 GB"));
            QObject::connect(row, &ClickableRow::clicked, [this, name] { toggle(name); });
            // `rows` and `boxes` are filled in loop order, and toggle() relies on that: "clip.mov"
            // has to be at index 0 and "backup.zip" at index 1.
            rows << row;
            boxes << box;
            column->addWidget(row);
        }
        auto* trash = new QPushButton(QStringLiteral("Move to Trash"));
        QObject::connect(trash, &QPushButton::clicked, [this] { ++trashPresses; });
        ScreenKey::defaultAction(trash, screen);
        column->addWidget(trash);
        window->setCentralWidget(screen);
        DesignTestSupport::render(window.get(), QSize(700, 400));
    }

    // Flips the stored flag first, then pushes it to both widgets. For "backup.zip" the index is
    // 1, so `selected[1]` goes from false to true, the second row becomes selected and its box
    // turns on; a second call undoes all three. Any name other than "clip.mov" counts as index 1,
    // so a third row would need a different lookup.
    void toggle(const QString& name)
    {
        const int index = name == QStringLiteral("clip.mov") ? 0 : 1;
        selected[index] = !selected[index];
        rows[index]->setSelected(selected[index]);
        boxes[index]->setState(selected[index] ? NativeCheckbox::State::on : NativeCheckbox::State::off);
    }

    // Owns the widgets that `nav`, `rows` and `boxes` point to; those pointers are valid only
    // while this window lives.
    std::unique_ptr<QMainWindow> window;
    KVNavBar* nav = nullptr;
    QList<ClickableRow*> rows;
    QList<NativeCheckbox*> boxes;
    bool selected[2] = {false, false};
    int trashPresses = 0;
    QString shownTab;
};

TEST_F(AccessibleScreenTest, TheTreeNamesEveryControlWithARoleAStateAndAnAction)
{
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(window.get());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->role(), QAccessible::Window) << "a main window, not a filler";

    const std::vector<AccessibleNode> tree = accessibleTree(window.get());
    EXPECT_TRUE(everyControlIsNamedAndPressable(tree));
    // Rows and checkboxes are compared as whole lists, so an extra, missing or reordered one
    // fails. Buttons are only checked with contains(), because the navigation bar adds buttons of
    // its own.
    EXPECT_EQ(accessibleNames(tree, QAccessible::ListItem), QStringList({"clip.mov, 1 GB", "backup.zip, 1 GB"}));
    EXPECT_EQ(accessibleNames(tree, QAccessible::CheckBox), QStringList({"clip.mov", "backup.zip"}));
    EXPECT_TRUE(accessibleNames(tree, QAccessible::Button).contains("Move to Trash"));
    EXPECT_TRUE(accessibleNames(tree, QAccessible::Button).contains("Large Files"));

    QAccessibleInterface* tab = findByName(top, QAccessible::Button, "Large Files");
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->state().selectable);
    // Large Files is the tab the bar was built with, so it must read as selected without any
    // press.
    EXPECT_TRUE(tab->state().selected);
    QAccessibleInterface* row = findByName(top, QAccessible::ListItem, "clip.mov, 1 GB");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->state().selectable);
    EXPECT_FALSE(row->state().selected);
    EXPECT_TRUE(row->state().focusable);
}

TEST_F(AccessibleScreenTest, PressingARowAndATabActsLikeAClick)
{
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(window.get());
    QAccessibleInterface* row = findByName(top, QAccessible::ListItem, "backup.zip, 1 GB");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->actionInterface(), nullptr);
    // The press has to travel the same route as a mouse click: clicked() runs
    // toggle("backup.zip"), which sets `selected[1]` and updates the row and its checkbox. The
    // checks that follow cover all three, and that the other row was left alone.
    row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(selected[1]);
    EXPECT_FALSE(selected[0]);
    EXPECT_TRUE(row->state().selected);
    QAccessibleInterface* box = findByName(top, QAccessible::CheckBox, "backup.zip");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->state().checked);

    QAccessibleInterface* tab = findByName(top, QAccessible::Button, "Apps");
    ASSERT_NE(tab, nullptr);
    tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(shownTab, QStringLiteral("Apps"));
    // The fixture's handler sets no selection, so this holds only if the bar itself moves it to
    // the pressed tab.
    EXPECT_TRUE(tab->state().selected);

    QAccessibleInterface* trash = findByName(top, QAccessible::Button, "Move to Trash");
    ASSERT_NE(trash, nullptr);
    trash->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Lets queued events run before the count is read, so a click that arrives through the event
    // queue is counted too.
    QApplication::processEvents();
    EXPECT_EQ(trashPresses, 1);
}

// Covers two plain QPushButtons given a role through KVAccessibility: one with no text, whose name
// must come from the tooltip set after the role, and a checkable one exposed as a checkbox.
TEST_F(AccessibleScreenTest, AnIconOnlyButtonReadsItsTooltip)
{
    QPushButton button;
    KVAccessibility::setRole(&button, QAccessible::Button);
    button.setToolTip(QStringLiteral("Clear search"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&button);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Clear search"));

    QPushButton checkable(QStringLiteral("Show hidden"));
    checkable.setCheckable(true);
    // QAbstractButton::toggle() changes the checked state without emitting clicked(), so counting
    // clicks tells a real click from a bare state change.
    int clicks = 0;
    QObject::connect(&checkable, &QPushButton::clicked, [&] { ++clicks; });
    KVAccessibility::setRole(&checkable, QAccessible::CheckBox);
    QAccessibleInterface* toggle = QAccessible::queryAccessibleInterface(&checkable);
    ASSERT_TRUE(toggle->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    toggle->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(clicks, 1) << "Toggle is a click: clicked() runs";
    // Exactly one flip is expected from the unchecked start; a second would bring the button back
    // to unchecked.
    EXPECT_TRUE(toggle->state().checked);
}

// The four long lists as a screen reader reads them: a named list (or tree)
// whose children are every row in the order shown, each with its name, role,
// states and actions, in that order again after a sort, a filter or a
// collapse.
namespace {

// One row as assistive technology sees it, in a line: its name up to the
// first ", " (the rest repeats what the model tests check), its role, and
// its states and actions as letters: c/C checkable unchecked/checked, m
// mixed, s/S selectable unselected/selected, e/E expandable collapsed/expanded,
// then the actions.
QString rowLine(QAccessibleInterface* row)
{
    const QAccessible::State state = row->state();
    // Keeps the part before the first separator: "clip.mov, 1 GB" becomes "clip.mov". A name
    // without ", " is kept whole.
    QString line = row->text(QAccessible::Name).section(QStringLiteral(", "), 0, 0) + QStringLiteral(" |");
    line += row->role() == QAccessible::TreeItem ? QStringLiteral(" tree item") : QStringLiteral(" list item");
    QString marks;
    // Mixed is tested before checked, so a partly ticked row reads "m" whatever its checked flag
    // says.
    if (state.checkable)
        marks += state.checkStateMixed ? QStringLiteral("m")
                 : state.checked       ? QStringLiteral("C")
                                       : QStringLiteral("c");
    if (state.selectable)
        marks += state.selected ? QStringLiteral("S") : QStringLiteral("s");
    if (state.expandable)
        marks += state.expanded ? QStringLiteral("E") : QStringLiteral("e");
    // The marks form one word in a fixed order: check, selection, expansion. An unticked,
    // unselected file gives "cs", and an open category with some items ticked gives "mE". With no
    // marks no extra space is added, so an app row reads "Atlas | list item Press".
    if (!marks.isEmpty())
        line += QStringLiteral(" ") + marks;
    // A row without an action interface, or with an empty list of actions, simply ends after its
    // marks.
    if (QAccessibleActionInterface* actions = row->actionInterface())
        for (const QString& action : actions->actionNames())
            line += QStringLiteral(" ") + action;
    return line;
}

struct ListFacts {
    QAccessible::Role role;
    QString name;
    QStringList rows;
};

// Reads the list afresh on each call, so calling it again after a sort, filter or collapse
// rechecks the structure as well as the text. For each row, child() and indexOfChild() must agree,
// the parent must be the list, and the position must match the screen. These are EXPECT checks, so
// a mismatch fails the running test but the rows are still collected.
ListFacts factsOf(RowListView* list)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
    ListFacts facts{face->role(), face->text(QAccessible::Name), {}};
    for (int i = 0; i < face->childCount(); ++i) {
        QAccessibleInterface* row = face->child(i);
        EXPECT_EQ(face->indexOfChild(row), i);
        EXPECT_EQ(row->parent(), face);
        // The row's place on screen is the place it has in the tree.
        EXPECT_EQ(row->rect().topLeft(), list->viewport()->mapToGlobal(list->rowRect(i).topLeft()));
        facts.rows << rowLine(row);
    }
    return facts;
}

const FilePath listsHome("/home/ann");
// A fixed time handed to the views in place of the real one, so what they show doesn't depend on
// the day the tests run.
const ManualClock listsClock(QDateTime(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc()));

// Every call makes a new id, so two items with the same name would still be distinct. The path is
// under Downloads whatever the category, and the size is fixed at 1000; only name, category and
// tick vary.
CleanItem foundItem(const char* name, CleanCategory category, bool selected)
{
    return CleanItem(QUuid::createUuid(), FilePath(QByteArray("/home/ann/Downloads/") + name), QString::fromUtf8(name),
                     1000, std::nullopt, std::nullopt, category, QStringLiteral("Not opened in 45 days"),
                     CleanupStrategy::moveToTrash, selected);
}

} // namespace

class AccessibleListsTest : public DesignTest {
protected:
    // The window takes ownership of `view`, which is why the tests create views with a bare `new`.
    // A second call would destroy the earlier window along with its view.
    void show(QWidget* view)
    {
        window = std::make_unique<QMainWindow>();
        window->setCentralWidget(view);
        DesignTestSupport::render(window.get(), QSize(1000, 900));
    }

    // Declared before `window` so that it is destroyed after it: views built with
    // `desktop.actions()` are gone before the recorder is.
    DesktopActionsRecorder desktop;
    std::unique_ptr<QMainWindow> window;
};

TEST_F(AccessibleListsTest, LargeFilesRowsFollowTheFiltersWithTheirTicks)
{
    auto* view = new LargeFilesView(desktop.actions(), listsClock, listsHome);
    const QList<LargeFile> files{largeFile("/home/ann/Movies/trip.mov", 9'000'000'000, LargeFileKind::video),
                                 largeFile("/home/ann/Movies/backup.zip", 7'000'000'000, LargeFileKind::archive),
                                 largeFile("/home/ann/Movies/talk.mp4", 3'000'000'000, LargeFileKind::video)};
    // Ticks are kept by file id, not by row number, so they stay with their file when a filter
    // changes the rows. Only backup.zip starts ticked.
    QSet<FilePath> selection{files.at(1).id_};
    view->setInputs(LargeFilesStore::Ready{listsClock.now()}, files, 0, selection);
    show(view);
    const QString row = QStringLiteral(" | list item ");
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList rows;
    };
    // The steps share one view and build on each other, so their order matters. The video filter
    // is still on when the store ticks talk.mp4, and the last step, with the filter lifted, must
    // show both that tick and the one on backup.zip, which was hidden in between.
    const Step steps[] = {
        {"all files, largest first",
         [] {},
         {"trip.mov" + row + "cs Press Toggle", "backup.zip" + row + "CS Press Toggle",
          "talk.mp4" + row + "cs Press Toggle"}},
        {"videos",
         [&] { view->setKindFilter(LargeFileKind::video); },
         {"trip.mov" + row + "cs Press Toggle", "talk.mp4" + row + "cs Press Toggle"}},
        {"a tick from the store",
         [&] {
             // `selection` is captured by reference, so the new tick is added to the earlier one
             // and the whole set is passed in again. The view has to pick up the change from
             // setInputs() while keeping its filter.
             selection.insert(files.at(2).id_);
             view->setInputs(LargeFilesStore::Ready{listsClock.now()}, files, 0, selection);
         },
         {"trip.mov" + row + "cs Press Toggle", "talk.mp4" + row + "CS Press Toggle"}},
        {"all types again",
         [&] { view->setKindFilter(std::nullopt); },
         {"trip.mov" + row + "cs Press Toggle", "backup.zip" + row + "CS Press Toggle",
          "talk.mp4" + row + "CS Press Toggle"}},
    };
    for (const Step& step : steps) {
        step.act();
        const ListFacts facts = factsOf(view->list());
        EXPECT_EQ(facts.role, QAccessible::List) << step.what;
        EXPECT_EQ(facts.name, "Files") << step.what;
        EXPECT_EQ(facts.rows, step.rows) << step.what;
    }
}

TEST_F(AccessibleListsTest, AppsRowsFollowTheSortAndSayWhatAPressDoes)
{
    auto* view = new AppsView(desktop.actions(), listsClock, listsHome);
    view->setInputs(InstalledAppsStore::Ready{}, {installedApp("Atlas", 200'000'000), installedApp("Beam", 900'000'000),
                                                  installedApp("Cairn", 500'000'000)});
    show(view);
    const QString row = QStringLiteral(" | list item Press");
    // The order before any setSort() call; it is both the order the apps were passed in and the
    // alphabetical one.
    EXPECT_EQ(factsOf(view->list()).rows, (QStringList{"Atlas" + row, "Beam" + row, "Cairn" + row}));
    view->setSort(AppsSort::largest);
    const ListFacts facts = factsOf(view->list());
    EXPECT_EQ(facts.role, QAccessible::List);
    EXPECT_EQ(facts.name, "Installed");
    // By size: Beam with 900 MB, Cairn with 500 MB, Atlas with 200 MB.
    EXPECT_EQ(facts.rows, (QStringList{"Beam" + row, "Cairn" + row, "Atlas" + row})) << "largest first";
    QAccessibleInterface* first = QAccessible::queryAccessibleInterface(view->list())->child(0);
    EXPECT_EQ(first->text(QAccessible::Description), "Shows details");
    // All three names contain an "a", so this query drops nothing and shows that filtering keeps
    // the size order. The next one, "ai", leaves only Cairn.
    view->setQuery(QStringLiteral("a"));
    EXPECT_EQ(factsOf(view->list()).rows, (QStringList{"Beam" + row, "Cairn" + row, "Atlas" + row}));
    view->setQuery(QStringLiteral("ai"));
    EXPECT_EQ(factsOf(view->list()).rows, (QStringList{"Cairn" + row}));
}

TEST_F(AccessibleListsTest, CleanupResultsAreATreeOfCategoriesAndTheirItems)
{
    const ScanResult result{{foundItem("a.dmg", CleanCategory::oldInstallers, true),
                             foundItem("b.zip", CleanCategory::oldDownloads, true),
                             foundItem("c.zip", CleanCategory::oldDownloads, false)},
                            2.0,
                            {}};
    auto* view = new CleanupResultsView(result, false, desktop.actions(), listsHome);
    show(view);
    const QString item = QStringLiteral(" | tree item ");
    const ListFacts facts = factsOf(view->list());
    EXPECT_EQ(facts.role, QAccessible::Tree);
    EXPECT_EQ(facts.name, "What was found");
    // Categories and items come as one flat run of five children. A header's check mark sums up
    // its items: the only installer is ticked, giving "C", while one of two downloads is ticked,
    // giving "m". Headers can be expanded but not selected, and items the other way round.
    EXPECT_EQ(facts.rows,
              (QStringList{QString::fromUtf8("Old Installers \u00B7 1 installer") + item + "CE Press Toggle",
                           "a.dmg" + item + "CS Press Toggle",
                           QString::fromUtf8("Old Downloads \u00B7 2 downloads") + item + "mE Press Toggle",
                           "b.zip" + item + "CS Press Toggle", "c.zip" + item + "cs Press Toggle"}));
    // The header's rule is read after its name.
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(view->list());
    // Index 2 is the Old Downloads header, after the Old Installers header at 0 and a.dmg at 1.
    EXPECT_EQ(tree->child(2)->text(QAccessible::Description), CleanCategory(CleanCategory::oldDownloads).explanation());

    // Collapsing takes away only the a.dmg row, leaving four. The header turns from "E" to "e" but
    // keeps its "C", since the hidden item is still ticked.
    view->setCategoryExpanded(CleanCategory::oldInstallers, false);
    EXPECT_EQ(factsOf(view->list()).rows,
              (QStringList{QString::fromUtf8("Old Installers \u00B7 1 installer") + item + "Ce Press Toggle",
                           QString::fromUtf8("Old Downloads \u00B7 2 downloads") + item + "mE Press Toggle",
                           "b.zip" + item + "CS Press Toggle", "c.zip" + item + "cs Press Toggle"}));
}

TEST_F(AccessibleListsTest, CompletedListsTellWhatHappenedAndOfferNoActions)
{
    const CleanItem moved = foundItem("a.dmg", CleanCategory::oldInstallers, true);
    const CleanItem kept = foundItem("b.zip", CleanCategory::oldDownloads, true);
    auto* view = new CleanupCompletedView(
        CleanupSummary{{{moved, CleanupItemStatus::success(), 1000},
                        {kept, CleanupItemStatus::failure(QStringLiteral("The disk is full.")), 0}},
                       1000,
                       2000},
        0, listsHome);
    // Set before the window is rendered, so the removed items are already showing when the lists
    // are looked up.
    view->setShowsRemoved(true);
    show(view);
    const QList<RowListView*> lists = view->findChildren<RowListView*>();
    ASSERT_EQ(lists.size(), 2);
    QStringList read;
    for (RowListView* list : lists) {
        const ListFacts facts = factsOf(list);
        EXPECT_EQ(facts.role, QAccessible::List);
        EXPECT_FALSE(facts.name.isEmpty());
        read << facts.rows;
    }
    // The rows of both lists are pooled and sorted, so the result doesn't depend on the order in
    // which findChildren() returns the lists.
    read.sort();
    // Each line stops right after the role: no check, selection or expansion marks and no actions,
    // for the moved item and the failed one alike.
    EXPECT_EQ(read, (QStringList{"a.dmg | list item", "b.zip | list item"}));
}
