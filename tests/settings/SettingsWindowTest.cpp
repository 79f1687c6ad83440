/*
 * Drives a settings window through clicks, key presses and its accessible elements, and checks
 * both what it shows and what reaches the stores behind it. The fixture hands the window the same
 * stores the tests hold, so a test can change a store and look at a pane, or work a pane and read
 * the store. Tests that depend on focus or on what a shown pane contains present the window and
 * let pending events run before they look. Colours are read from rendered images, and accessible
 * elements are searched for by role and name.
 */
#include "DesignTestSupport.h"
#include "EventLoop.h"

#include "settings/AboutSettingsPane.h"
#include "settings/ApplicationStyle.h"
#include "settings/CleanupSettingsPane.h"
#include "settings/ExclusionsSettingsPane.h"
#include "settings/GeneralSettingsPane.h"
#include "settings/HistorySettingsPane.h"
#include "settings/SettingsView.h"
#include "settings/SettingsWindow.h"

#include "design/KVButtonStyle.h"
#include "design/KVCheckBoxStyle.h"
#include "design/KVColor.h"
#include "design/KVScrollIndicatorStyle.h"
#include "engine/stores/AppSettings.h"
#include "engine/stores/CleanupHistoryStore.h"
#include "engine/models/ExclusionRule.h"
#include "engine/stores/ExclusionStore.h"
#include "platform/ManualClock.h"
#include "platform/MemoryPreferences.h"

#include <QAccessible>
#include <QApplication>
#include <QProxyStyle>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>

using namespace DesignTestSupport;
using Pane = SettingsTab::Pane;

namespace {

// Qt keeps the returned interface in its own cache, so callers must not delete it. The result is
// null for an object without one.
QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Every accessible element under `root`, depth first.
void collect(QAccessibleInterface* root, QList<QAccessibleInterface*>& into)
{
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        // An interface may return null for a child it cannot supply; the recursion would
        // dereference it, so it is skipped.
        if (!child)
            continue;
        into << child;
        collect(child, into);
    }
}

// Needs an exact name and returns the first match in depth-first order, so a second element with
// the same role and name goes unseen. The root itself is not considered. Null means no match, so
// callers assert on the result before they use it.
QAccessibleInterface* find(QAccessibleInterface* root, QAccessible::Role role, const QString& name)
{
    QList<QAccessibleInterface*> all;
    collect(root, all);
    for (QAccessibleInterface* element : all) {
        if (element->role() == role && element->text(QAccessible::Name) == name)
            return element;
    }
    return nullptr;
}

} // namespace

// Declaration order matters: the stores are built on the preferences and the window on the stores,
// so each must come after what it refers to. Destruction runs the other way, and the window goes
// first. GoogleTest creates a new fixture for each test, so no rule or setting carries over.
class SettingsWindowTest : public DesignTest {
protected:
    MemoryPreferences preferences;
    AppSettings settings{preferences};
    ExclusionStore exclusions{preferences};
    CleanupHistoryStore history{preferences};
    ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC)};
    // The default AppConfiguration holds no links, which is why the About pane is expected to show
    // a disabled update button and the caption for a missing release page.
    SettingsWindow window{settings, exclusions, history, AppConfiguration(), clock, std::nullopt};
};

TEST_F(SettingsWindowTest, IsOneTitledDialogWindowOfFixedSizeWithSixTabs)
{
    EXPECT_TRUE(window.isWindow());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kuvro Settings"));
    QTabWidget* tabs = window.view()->tabs();
    ASSERT_EQ(tabs->count(), 6);
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    EXPECT_EQ(titles, (QStringList{"General", "Cleanup", "Exclusions", "History", "Privacy", "About"}));
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_FALSE(tabs->tabIcon(i).isNull()) << i;

    window.present();
    QApplication::processEvents();
    // The size is checked again after each switch, because a pane with a different size hint must
    // not resize the window. The view has the same 556 by 472 as the window, so nothing else takes
    // up room around it.
    for (Pane pane : {Pane::general, Pane::exclusions, Pane::about}) {
        window.present(pane);
        QApplication::processEvents();
        EXPECT_EQ(window.view()->currentPane(), pane);
        EXPECT_EQ(window.size(), QSize(556, 472));
        EXPECT_EQ(window.view()->size(), QSize(556, 472));
    }
    window.close();
}

// A window of fixed size offers no Maximize; it opens centred inside the
// screen, on the screen of the window that asked.
TEST_F(SettingsWindowTest, OffersNoMaximizeAndOpensCentredOnTheScreen)
{
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    // The mask strips the hint bits tested above and leaves the window type alone, so the
    // comparison can be exact.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);

    QWidget asker;
    asker.show();
    window.present(&asker);
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.screen(), asker.screen());
    const QRect area = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(area.contains(frame));
    // Two pixels allow for integer rounding of the centres. The vertical tolerance is wider
    // because the height of the title bar enters into it.
    EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 2);
    EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 20)
        << "a frame's title bar is assumed until it is known";
    EXPECT_EQ(window.size(), QSize(556, 472));

    // Asked to maximise all the same (a frame that draws Maximize whatever the
    // flags), it returns to its normal state.
    window.windowHandle()->setWindowStates(Qt::WindowMaximized);
    // The window system may report state changes later, so the test waits until the native window
    // drops the maximised bit. The widget keeps its own copy of the state, hence the further round
    // of events before isMaximized() is asked.
    ASSERT_TRUE(EventLoop::spinUntil([&] { return !(window.windowHandle()->windowStates() & Qt::WindowMaximized); }));
    QApplication::processEvents();
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(window.size(), QSize(556, 472));
    window.close();
}

// Closing has to hide the window without destroying it: the object is a member of the fixture and
// is presented again afterwards.
TEST_F(SettingsWindowTest, PresentingAgainShowsTheSameWindowOnTheAskedPane)
{
    window.present(Pane::history);
    window.present(Pane::about);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.view()->currentPane(), Pane::about);
    window.close();
    EXPECT_FALSE(window.isVisible());
    window.present();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.view()->currentPane(), Pane::about) << "it keeps the pane it showed";
    window.close();
}

TEST_F(SettingsWindowTest, IsDarkWhateverTheApplicationPalette)
{
    const QPalette before = QApplication::palette();
    QPalette light = before;
    light.setColor(QPalette::Window, Qt::white);
    QApplication::setPalette(light);
    // Built while the white palette is in force, so the window meets it from construction on. The
    // old palette is put back before the expectation, and a failure there cannot leave the
    // application white for later tests.
    SettingsWindow fresh(settings, exclusions, history, AppConfiguration(), clock, std::nullopt);
    const QImage image = render(&fresh);
    QApplication::setPalette(before);
    EXPECT_PRED2(sameColour, image.pixelColor(image.width() / 2, image.height() - 4), KVColor::background);
}

// The window's controls wear the theme as the main window's do: every button
// a design-system button, every check box the design-system box, every pane's
// scroll bar the quiet one (no arrows); a ticked box shows the accent.
TEST_F(SettingsWindowTest, ControlsAreThemedLikeTheMainWindow)
{
    // Gives the exclusions pane a row, so that the row's Remove button is among the buttons
    // checked below.
    exclusions.add(ExclusionRule::fileExtension("iso"));
    for (Pane pane : {Pane::general, Pane::cleanup, Pane::exclusions, Pane::history, Pane::privacy, Pane::about}) {
        window.present(pane);
        QApplication::processEvents();
        QWidget* shown = window.view()->tabs()->currentWidget();
        for (QPushButton* button : shown->findChildren<QPushButton*>())
            EXPECT_NE(qobject_cast<KVButtonStyle*>(button->style()), nullptr) << button->text().toStdString();
        for (QCheckBox* box : shown->findChildren<QCheckBox*>())
            EXPECT_NE(qobject_cast<KVCheckBoxStyle*>(box->style()), nullptr) << box->text().toStdString();
        // Each tab page must itself be a scroll area, since its scroll bars are taken from it
        // directly. The assertion stops the test before a null form is used.
        auto* form = qobject_cast<QAbstractScrollArea*>(shown);
        ASSERT_NE(form, nullptr) << int(pane);
        for (QScrollBar* bar : {form->verticalScrollBar(), form->horizontalScrollBar()})
            EXPECT_NE(qobject_cast<KVScrollIndicatorStyle*>(bar->style()), nullptr) << int(pane);
    }

    window.present(Pane::cleanup);
    // Relies on old installers being ticked in fresh settings; the accent is looked for on a
    // ticked box.
    QCheckBox* ticked = window.view()->cleanupPane()->checkSwitch(CleanCategory::oldInstallers);
    ASSERT_TRUE(ticked->isChecked());
    const QImage image = render(ticked);
    QStyleOptionButton option;
    option.initFrom(ticked);
    // The indicator's rectangle comes from the box's own style, so the sample point, 4 pixels left
    // of its centre and 3 below, follows the box if the layout moves.
    const QRect box = ticked->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, ticked);
    EXPECT_PRED2(sameColour, image.pixelColor(box.center() + QPoint(-4, 3)), KVColor::accent);
    window.close();
}

TEST_F(SettingsWindowTest, ThePanesEditTheSharedStores)
{
    // The setting starts as true, so one click turns it off. It is read back with no event
    // processing between, which means the pane must write to the store during the click.
    window.view()->generalPane()->measureSwitch()->click();
    EXPECT_FALSE(settings.measuresStorageAtLaunch());
    exclusions.add(ExclusionRule::fileExtension("iso"));
    // The window is not shown in this test, so isVisible() would be false whatever the pane did.
    // isVisibleTo() asks whether the text would appear if the pane were shown.
    EXPECT_FALSE(window.view()->exclusionsPane()->emptyText()->isVisibleTo(window.view()->exclusionsPane()));
}

TEST_F(SettingsWindowTest, RulesAddedInTheWindowAreDatedByItsClock)
{
    ExclusionsSettingsPane* pane = window.view()->exclusionsPane();
    pane->extensionField()->setText("iso");
    // click() does nothing on a disabled button, so setting the text must already have enabled
    // Add.
    pane->addExtensionButton()->click();
    ASSERT_EQ(exclusions.rules().size(), 1);
    // A rule stamped with the system time would not match the clock the window was given.
    EXPECT_EQ(exclusions.rules().front().addedAt(), clock.now());
}

TEST_F(SettingsWindowTest, ItsKeysActOnDeliberatePressesAndNoButtonIsDefault)
{
    window.present(Pane::exclusions);
    QApplication::processEvents();
    ExclusionsSettingsPane* pane = window.view()->exclusionsPane();
    // Focus passes over a button first because QDialog can turn an auto-default button into the
    // default one when it gains focus. The check below must hold after that too.
    pane->addFolderButton()->setFocus(Qt::TabFocusReason);
    pane->extensionField()->setFocus(Qt::TabFocusReason);
    for (QPushButton* button : window.findChildren<QPushButton*>())
        EXPECT_FALSE(button->autoDefault() || button->isDefault()) << button->text();

    // Return in the field adds the extension, and the pane's own chooser
    // (a file dialog on the window) does not open.
    pane->extensionField()->setText("iso");
    // The repeats carry no auto-repeat flag, so they look like fresh presses to a handler that
    // relies on it. Still a single rule may result.
    holdKey(pane->extensionField(), Qt::Key_Return, 4, Repeats::unflagged);
    EXPECT_EQ(exclusions.rules().size(), 1);
    EXPECT_EQ(window.findChild<QFileDialog*>(), nullptr);

    // Held Escape closes the window once; its repeats reach nothing.
    int closes = 0;
    // Rejections are counted because visibility alone would not show a second one: the window
    // would be hidden either way.
    QObject::connect(&window, &QDialog::rejected, [&] { ++closes; });
    holdKey(pane->extensionField(), Qt::Key_Escape, 4, Repeats::unflagged);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(window.isVisible());
}

// Ctrl+Page Down and Ctrl+Page Up change pane as Ctrl+Tab and Ctrl+Shift+Tab
// do, wherever the focus is (a field, a button, the tab bar), and go round
// at both ends.
TEST_F(SettingsWindowTest, CtrlPageDownAndPageUpChangePaneLikeCtrlTab)
{
    window.present(Pane::exclusions);
    QApplication::processEvents();
    QTabWidget* tabs = window.view()->tabs();
    ExclusionsSettingsPane* pane = window.view()->exclusionsPane();
    // Goes back to the exclusions pane each time, as the key press before it has moved to another.
    // An ASSERT inside a lambda leaves just the lambda, and needs it to return void.
    const auto focusOn = [&](QWidget* widget) {
        window.present(Pane::exclusions);
        widget->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), widget);
    };
    for (QWidget* start : {static_cast<QWidget*>(pane->extensionField()),
                           static_cast<QWidget*>(pane->addFolderButton()), static_cast<QWidget*>(tabs->tabBar())}) {
        SCOPED_TRACE(start->metaObject()->className());
        focusOn(start);
        // Exclusions is at index 2, so one step forward gives History at 3 and one step back gives
        // Cleanup at 1.
        sendKeyWith(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(window.view()->currentPane(), Pane::history);
        focusOn(start);
        sendKeyWith(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(window.view()->currentPane(), Pane::cleanup);
    }

    // The same steps as Ctrl+Tab and Ctrl+Shift+Tab between the ends.
    for (int index = 1; index + 1 < tabs->count(); ++index) {
        for (const auto& [page, tab] :
             {std::pair{Qt::Key_PageDown, Qt::NoModifier}, std::pair{Qt::Key_PageUp, Qt::ShiftModifier}}) {
            tabs->setCurrentIndex(index);
            tabs->tabBar()->setFocus(Qt::TabFocusReason);
            sendKeyWith(tabs->tabBar(), Qt::Key_Tab, Qt::ControlModifier | tab);
            // The pane reached by Ctrl+Tab serves as the expected value. The index is then reset,
            // so that the page key starts from the same place.
            const int byTab = tabs->currentIndex();
            tabs->setCurrentIndex(index);
            sendKeyWith(tabs->tabBar(), page, Qt::ControlModifier);
            EXPECT_EQ(tabs->currentIndex(), byTab) << index;
            // Without this, two shortcuts that both did nothing would agree and pass.
            EXPECT_NE(byTab, index);
        }
    }

    // Round from the last pane to the first and back.
    tabs->setCurrentIndex(tabs->count() - 1);
    // Forward from index 5 goes to 0, and back from 0 goes to 5.
    sendKeyWith(tabs->tabBar(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);
    sendKeyWith(tabs->tabBar(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), tabs->count() - 1);
    window.close();
}

// Return presses the focused button, in the window as in the main windows:
// "Add" beside the extension field adds what the field holds.
TEST_F(SettingsWindowTest, ReturnPressesTheFocusedButton)
{
    window.present(Pane::exclusions);
    QApplication::processEvents();
    ExclusionsSettingsPane* pane = window.view()->exclusionsPane();
    pane->extensionField()->setText("iso");
    pane->addExtensionButton()->setFocus(Qt::TabFocusReason);
    // The press below proves nothing on a disabled button, so the typed text must have enabled it
    // first.
    ASSERT_TRUE(pane->addExtensionButton()->isEnabled());
    // No button in this window is a default one, so Return has to act on Add because Add has the
    // focus. Holding the key must neither add a second rule nor close the window.
    holdKey(pane->addExtensionButton(), Qt::Key_Return, 4, Repeats::unflagged);
    EXPECT_EQ(exclusions.rules().size(), 1);
    EXPECT_TRUE(window.isVisible());
    window.close();
}

TEST_F(SettingsWindowTest, ApplicationStyleIsFusion)
{
    ASSERT_TRUE(ApplicationStyle::install());
    // The installed style is a proxy around another, so Fusion is looked for in the base style and
    // not in the application style itself.
    const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->baseStyle()->name().toLower(), QStringLiteral("fusion"));
    // The overflow icons it makes on first use are Fusion's own.
    for (const QStyle::StandardPixmap icon :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QImage made = style->standardIcon(icon).pixmap(QSize(16, 16)).toImage();
        EXPECT_FALSE(made.isNull()) << icon;
        // QImage equality compares the pixels, so the proxy has to hand these icons on unchanged.
        // The null check before it keeps two empty images from counting as a match.
        EXPECT_EQ(made, style->baseStyle()->standardIcon(icon).pixmap(QSize(16, 16)).toImage()) << icon;
    }
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), KVColor::background);
    ASSERT_TRUE(ApplicationStyle::install()) << "a second call changes nothing";
}

// --- Accessibility -----------------------------------------------------------

TEST_F(SettingsWindowTest, AccessibleTreeNamesTheWindowTabsAndControls)
{
    window.present(Pane::general);
    QApplication::processEvents();
    QAccessibleInterface* root = accessible(&window);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->role(), QAccessible::Dialog);
    EXPECT_EQ(root->text(QAccessible::Name), QStringLiteral("Kuvro Settings"));

    QAccessibleInterface* tabList = accessible(window.view()->tabs()->tabBar());
    ASSERT_NE(tabList, nullptr);
    EXPECT_EQ(tabList->role(), QAccessible::PageTabList);
    QStringList tabNames;
    for (int i = 0; i < tabList->childCount(); ++i) {
        // Qt's accessible tab bar also lists its scroll buttons as children, so the role picks out
        // the tabs.
        if (tabList->child(i)->role() == QAccessible::PageTab)
            tabNames << tabList->child(i)->text(QAccessible::Name);
    }
    EXPECT_EQ(tabNames, (QStringList{"General", "Cleanup", "Exclusions", "History", "Privacy", "About"}));

    QAccessibleInterface* measure =
        find(root, QAccessible::CheckBox, QStringLiteral("Measure storage categories automatically"));
    ASSERT_NE(measure, nullptr);
    EXPECT_TRUE(measure->state().checkable);
    EXPECT_TRUE(measure->state().checked);
    EXPECT_TRUE(measure->text(QAccessible::Description).startsWith("Sums your Applications"));
    ASSERT_NE(measure->actionInterface(), nullptr);
    EXPECT_TRUE(measure->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    // Toggles through the action interface, the way assistive technology would, and not through
    // the widget. The store and the state reported by the same interface must both follow.
    measure->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(settings.measuresStorageAtLaunch());
    EXPECT_FALSE(measure->state().checked);
    window.close();
}

TEST_F(SettingsWindowTest, AccessibleCleanupAndExclusionsControls)
{
    // The rule is added before the pane is shown; its row supplies the Remove button and the path
    // text that are looked up later.
    exclusions.add(ExclusionRule::file(FilePath("/tmp/a.dmg")));
    window.present(Pane::cleanup);
    QApplication::processEvents();
    QAccessibleInterface* cleanupRoot = accessible(window.view()->cleanupPane());
    // A picker reads its chosen row and is labelled by its title.
    QAccessibleInterface* picker = accessible(window.view()->cleanupPane()->downloadsPicker());
    EXPECT_EQ(picker->role(), QAccessible::ComboBox);
    EXPECT_EQ(picker->text(QAccessible::Name), QStringLiteral("30 days"));
    QStringList labels;
    // The label relation leads from the picker to the text that titles it. Comparing the whole
    // list also rules out a second label.
    for (const auto& [other, relation] : picker->relations(QAccessible::Label))
        labels << other->text(QAccessible::Name);
    EXPECT_EQ(labels, QStringList{"Treat downloads as old after"});
    QAccessibleInterface* heavy = find(cleanupRoot, QAccessible::CheckBox, QStringLiteral("Heavy Files"));
    ASSERT_NE(heavy, nullptr);
    EXPECT_EQ(heavy->text(QAccessible::Description), CleanCategory(CleanCategory::heavyFiles).explanation());

    window.present(Pane::exclusions);
    QApplication::processEvents();
    QAccessibleInterface* exclusionsRoot = accessible(window.view()->exclusionsPane());
    QAccessibleInterface* remove = find(exclusionsRoot, QAccessible::Button, QStringLiteral("Remove"));
    ASSERT_NE(remove, nullptr);
    // Remove is a plain name that says nothing about the row, so the path in the description tells
    // the listener which rule would go.
    EXPECT_EQ(remove->text(QAccessible::Description), QStringLiteral("/tmp/a.dmg"));
    ASSERT_NE(remove->actionInterface(), nullptr);
    EXPECT_TRUE(remove->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QAccessibleInterface* add = find(exclusionsRoot, QAccessible::Button, QStringLiteral("Add Extension"));
    ASSERT_NE(add, nullptr);
    // Nothing has been typed into the field yet, so Add has to be reported as disabled.
    EXPECT_TRUE(add->state().disabled);
    EXPECT_NE(find(exclusionsRoot, QAccessible::EditableText, QStringLiteral("File extension, e.g. sketch")), nullptr);
    EXPECT_NE(find(exclusionsRoot, QAccessible::StaticText, QStringLiteral("/tmp/a.dmg")), nullptr)
        << "the path is read in full";

    window.close();
}

TEST_F(SettingsWindowTest, AccessibleAboutPane)
{
    window.present(Pane::about);
    QApplication::processEvents();
    QAccessibleInterface* aboutRoot = accessible(window.view()->aboutPane());
    // The search compares names exactly, so the single ellipsis character must match; three dots
    // would find nothing.
    QAccessibleInterface* update = find(aboutRoot, QAccessible::Button, QStringLiteral("Check for Updates\u2026"));
    ASSERT_NE(update, nullptr);
    EXPECT_TRUE(update->state().disabled);
    EXPECT_NE(find(aboutRoot, QAccessible::StaticText, QStringLiteral("Kuvro")), nullptr);
    // The caption must be an element of its own in the tree, so the reason for the disabled button
    // can be read out as well as seen.
    EXPECT_NE(find(aboutRoot, QAccessible::StaticText, QStringLiteral("Release page not configured.")), nullptr);
    window.close();
}
