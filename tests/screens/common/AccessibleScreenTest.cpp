// A composed screen as a Linux screen reader sees it through the accessible
// interfaces: a main window with the navigation bar, a list of clickable rows
// with checkboxes, and a screen key's button. Walked in-process, and pressed
// through the accessible actions only.
#include "AccessibleTree.h"
#include "DesignTestSupport.h"

#include "design/KVAccessibility.h"
#include "design/KVNavBar.h"
#include "design/NativeCheckbox.h"
#include "screens/common/ClickableRow.h"
#include "screens/common/ScreenKey.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QAccessibleInterface* findByName(QAccessibleInterface* node, QAccessible::Role role, const QString& name)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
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

class AccessibleScreenTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        window = std::make_unique<QMainWindow>();
        auto* screen = new QWidget;
        auto* column = new QVBoxLayout(screen);
        nav = new KVNavBar(KVNavTab::largeFiles);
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
            row->setAccessibleName(name + QStringLiteral(", 1 GB"));
            QObject::connect(row, &ClickableRow::clicked, [this, name] { toggle(name); });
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

    void toggle(const QString& name)
    {
        const int index = name == QStringLiteral("clip.mov") ? 0 : 1;
        selected[index] = !selected[index];
        rows[index]->setSelected(selected[index]);
        boxes[index]->setState(selected[index] ? NativeCheckbox::State::on : NativeCheckbox::State::off);
    }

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
    EXPECT_EQ(accessibleNames(tree, QAccessible::ListItem),
              QStringList({"clip.mov, 1 GB", "backup.zip, 1 GB"}));
    EXPECT_EQ(accessibleNames(tree, QAccessible::CheckBox), QStringList({"clip.mov", "backup.zip"}));
    EXPECT_TRUE(accessibleNames(tree, QAccessible::Button).contains("Move to Trash"));
    EXPECT_TRUE(accessibleNames(tree, QAccessible::Button).contains("Large Files"));

    QAccessibleInterface* tab = findByName(top, QAccessible::Button, "Large Files");
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->state().selectable);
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
    EXPECT_TRUE(tab->state().selected);

    QAccessibleInterface* trash = findByName(top, QAccessible::Button, "Move to Trash");
    ASSERT_NE(trash, nullptr);
    trash->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    EXPECT_EQ(trashPresses, 1);
}

TEST_F(AccessibleScreenTest, AnIconOnlyButtonReadsItsTooltip)
{
    QPushButton button;
    KVAccessibility::setRole(&button, QAccessible::Button);
    button.setToolTip(QStringLiteral("Clear search"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&button);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Clear search"));

    QPushButton checkable(QStringLiteral("Show hidden"));
    checkable.setCheckable(true);
    int clicks = 0;
    QObject::connect(&checkable, &QPushButton::clicked, [&] { ++clicks; });
    KVAccessibility::setRole(&checkable, QAccessible::CheckBox);
    QAccessibleInterface* toggle = QAccessible::queryAccessibleInterface(&checkable);
    ASSERT_TRUE(toggle->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    toggle->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(clicks, 1) << "Toggle is a click: clicked() runs";
    EXPECT_TRUE(toggle->state().checked);
}
