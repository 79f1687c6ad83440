// The application's key rule on Qt's own key bindings: shortcuts, focused
// buttons, fields, dialogs. Keys arrive as X delivers them to a busy program.
#include "DesignTestSupport.h"

#include "design/DeliberateKeys.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <functional>

using namespace DesignTestSupport;

namespace {

// A dialog with a field and two buttons, shown and active; what its key
// bindings did.
struct Bindings {
    QDialog dialog;
    QLineEdit* field = new QLineEdit;
    QPushButton* first = new QPushButton("First");
    QPushButton* second = new QPushButton("Second");
    int firstClicks = 0;
    int secondClicks = 0;
    int submits = 0;
    int closes = 0;
    int shortcuts = 0;

    Bindings()
    {
        auto* column = new QVBoxLayout(&dialog);
        column->addWidget(first);
        column->addWidget(field);
        column->addWidget(second);
        QObject::connect(first, &QPushButton::clicked, [this] { ++firstClicks; });
        QObject::connect(second, &QPushButton::clicked, [this] { ++secondClicks; });
        QObject::connect(field, &QLineEdit::returnPressed, [this] { ++submits; });
        QObject::connect(&dialog, &QDialog::rejected, [this] { ++closes; });
        // Qt's own repeat setting left on: the rule holds all the same.
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), &dialog);
        shortcut->setAutoRepeat(true);
        QObject::connect(shortcut, &QShortcut::activated, [this] { ++shortcuts; });
        render(&dialog, QSize(300, 200));
        QApplication::setActiveWindow(&dialog);
    }
};

// Gives `widget` the focus as Tab gives it (a move, with its ring shown),
// also when it has the focus already (a dialog focuses its first control as
// it shows).
void reachWithTab(QWidget* widget)
{
    widget->clearFocus();
    widget->setFocus(Qt::TabFocusReason);
}

} // namespace

class DeliberateKeysTest : public DesignTest {};

TEST_F(DeliberateKeysTest, IsInstalledOnce)
{
    EXPECT_TRUE(DeliberateKeys::isInstalled());
    DeliberateKeys::install();
    EXPECT_EQ(qApp->findChildren<DeliberateKeys*>().size(), 1);
}

TEST_F(DeliberateKeysTest, EveryBindingActsOncePerHeldKey)
{
    struct Case {
        const char* name;
        std::function<QWidget*(Bindings&)> focus;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::function<int(const Bindings&)> acted;
    };
    const Case cases[] = {
        {"Space on a focused button", [](Bindings& b) { return b.second; }, Qt::Key_Space, Qt::NoModifier,
         [](const Bindings& b) { return b.secondClicks; }},
        {"Return on a focused button", [](Bindings& b) { return b.second; }, Qt::Key_Return, Qt::NoModifier,
         [](const Bindings& b) { return b.secondClicks; }},
        {"Enter on a focused button", [](Bindings& b) { return b.first; }, Qt::Key_Enter, Qt::KeypadModifier,
         [](const Bindings& b) { return b.firstClicks; }},
        {"Return in a field", [](Bindings& b) { return b.field; }, Qt::Key_Return, Qt::NoModifier,
         [](const Bindings& b) { return b.submits; }},
        {"Escape in a dialog", [](Bindings& b) { return b.field; }, Qt::Key_Escape, Qt::NoModifier,
         [](const Bindings& b) { return b.closes; }},
        {"a window shortcut", [](Bindings& b) { return b.field; }, Qt::Key_R, Qt::ControlModifier,
         [](const Bindings& b) { return b.shortcuts; }},
    };
    for (const Case& c : cases) {
        for (Repeats how : {Repeats::flagged, Repeats::unflagged, Repeats::mixed}) {
            SCOPED_TRACE(std::string(c.name) + ", repeats " + std::to_string(int(how)));
            Bindings bindings;
            QWidget* target = c.focus(bindings);
            reachWithTab(target);
            holdKey(target, c.key, 6, how, c.modifiers);
            EXPECT_EQ(c.acted(bindings), 1);
        }
    }
}

TEST_F(DeliberateKeysTest, ReturnInAFieldPressesNoButton)
{
    Bindings bindings;
    // Qt would make the focused (or else the first) button the dialog's
    // default and let Return in the field press it.
    bindings.first->setFocus(Qt::TabFocusReason);
    bindings.field->setFocus(Qt::TabFocusReason);
    sendKey(bindings.field, Qt::Key_Return);
    EXPECT_EQ(bindings.submits, 1);
    EXPECT_EQ(bindings.firstClicks + bindings.secondClicks, 0);
    for (const QPushButton* button : {bindings.first, bindings.second})
        EXPECT_FALSE(button->autoDefault() || button->isDefault()) << button->text();
}

// A window's Return shortcut (a screen's default action) runs where the
// focus is on no button; a focused button takes Return itself, so the button
// that shows the focus ring is the one pressed.
TEST_F(DeliberateKeysTest, ReturnPressesTheFocusedButtonBeforeAnyShortcut)
{
    Bindings bindings;
    int defaults = 0;
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Return), &bindings.dialog);
    QObject::connect(shortcut, &QShortcut::activated, [&] { ++defaults; });

    reachWithTab(bindings.first);
    sendKey(bindings.first, Qt::Key_Return);
    EXPECT_EQ(bindings.firstClicks, 1);
    EXPECT_EQ(defaults, 0);

    bindings.field->setFocus(Qt::TabFocusReason);
    sendKey(bindings.field, Qt::Key_Return);
    EXPECT_EQ(defaults, 1) << "a field leaves Return to the window";
    EXPECT_EQ(bindings.firstClicks + bindings.secondClicks, 1);

    // A disabled button takes nothing (it has lost the focus anyway).
    bindings.second->setFocus(Qt::TabFocusReason);
    bindings.second->setEnabled(false);
    sendKey(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(bindings.secondClicks, 0);
}

// Return presses a focused button only where its ring is drawn: the window
// shows keyboard focus (a Tab moved it there, or a sheet took it) and the
// button is in sight. Elsewhere (the focus Qt gives a window as it opens, a
// button the pointer left the focus on, one scrolled out of view) Return
// goes to the window's own Return, the screen's default action.
TEST_F(DeliberateKeysTest, ReturnPressesOnlyAButtonThatShowsItsRing)
{
    struct Case {
        const char* name;
        std::function<void(Bindings&)> focus;
        bool pressesButton;
    };
    const Case cases[] = {
        {"moved there with Tab",
         [](Bindings& b) {
             b.field->setFocus(Qt::OtherFocusReason);
             sendKey(b.field, Qt::Key_Tab);
         },
         true},
        {"given by the code as Tab gives it", [](Bindings& b) { b.second->setFocus(Qt::BacktabFocusReason); }, true},
        {"given by the code, no ring shown", [](Bindings& b) { b.second->setFocus(Qt::OtherFocusReason); }, false},
        {"given with the window's focus, no ring shown",
         [](Bindings& b) { b.second->setFocus(Qt::ActiveWindowFocusReason); }, false},
        {"the ring shown, the button moved out of sight",
         [](Bindings& b) {
             b.second->setFocus(Qt::TabFocusReason);
             b.second->move(0, b.dialog.height() + 40);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bindings bindings;
        int defaults = 0;
        auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Return), &bindings.dialog);
        QObject::connect(shortcut, &QShortcut::activated, [&] { ++defaults; });
        bindings.first->setFocus(Qt::OtherFocusReason);
        ASSERT_FALSE(bindings.dialog.testAttribute(Qt::WA_KeyboardFocusChange)) << "a new window shows no ring";
        c.focus(bindings);
        QWidget* button = QApplication::focusWidget();
        ASSERT_TRUE(button == bindings.first || button == bindings.second);
        const int before = bindings.firstClicks + bindings.secondClicks;
        sendKey(button, Qt::Key_Return);
        EXPECT_EQ(bindings.firstClicks + bindings.secondClicks - before, c.pressesButton ? 1 : 0);
        EXPECT_EQ(defaults, c.pressesButton ? 0 : 1);
    }
}

TEST_F(DeliberateKeysTest, KeysThatDoNotActStillRepeat)
{
    Bindings bindings;
    bindings.field->setFocus(Qt::OtherFocusReason);
    bindings.field->setText("abcdefgh");
    bindings.field->setCursorPosition(0);
    holdKey(bindings.field, Qt::Key_Right, 4, Repeats::unflagged);
    EXPECT_EQ(bindings.field->cursorPosition(), 5);
}
