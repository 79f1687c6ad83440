/*
 * Gives widgets the role, name, state, children and actions that assistive technology reads,
 * without subclassing them. The setters store their settings as dynamic properties on the widget,
 * or as a child object for a press action, and mark the widget. Once install() has registered the
 * factory, Qt asks it for an interface, and it builds one for marked widgets, for buttons and for
 * plain containers with a hidden child. That interface keeps no copy of the settings: it reads
 * them from the widget at each query, so a later change needs no rebuild.
 */
#include "design/KVAccessibility.h"

#include "design/KVNamedFigure.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <vector>
#include <QAccessibleWidget>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QWidget>

#include <functional>

namespace KVAccessibility {

namespace {

constexpr char markProperty[] = "kvAccessible";
constexpr char modeProperty[] = "kvAccessibleMode";
constexpr char roleProperty[] = "kvAccessibleRole";
constexpr char selectedProperty[] = "kvAccessibleSelected";
constexpr char pressObjectName[] = "kvAccessiblePress";

// Holds a widget's Press action (a child of the widget).
class PressAction : public QObject {
public:
    // The class has no Q_OBJECT, so it is found again by this object name and a dynamic_cast, not
    // by qobject_cast. As a child of the widget it is deleted with it.
    PressAction(QWidget* widget, std::function<void()> press) : QObject(widget), run(std::move(press))
    {
        setObjectName(QString::fromLatin1(pressObjectName));
    }
    std::function<void()> run;
};

PressAction* pressActionOf(const QWidget* widget)
{
    for (QObject* child : widget->children())
        if (child->objectName() == QLatin1String(pressObjectName))
            if (auto* action = dynamic_cast<PressAction*>(child))
                return action;
    return nullptr;
}

// `plain` must stay first: a widget whose mode was never set has no such property, and toInt()
// then yields 0. `hidden` leaves the widget out, `combined` reads it as one element, and
// `container` groups its children.
enum class Mode { plain, hidden, combined, container };

Mode modeOf(const QWidget* widget)
{
    return static_cast<Mode>(widget->property(modeProperty).toInt());
}

void mark(QWidget* widget);

void setMode(QWidget* widget, Mode mode)
{
    mark(widget);
    widget->setProperty(modeProperty, static_cast<int>(mode));
}

bool isInteractive(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget);
}

// The child widgets of `widget` in layout order (then any others), without
// windows.
QList<QWidget*> orderedChildren(const QWidget* widget)
{
    // Layout order is the order a screen reader should follow, while children() gives the order of
    // creation. Spacers are neither widget nor layout and drop out; the second pass adds children
    // outside the layout, and contains() keeps a child from being listed twice.
    QList<QWidget*> ordered;
    std::function<void(const QLayout*)> walk = [&](const QLayout* layout) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (QWidget* child = item->widget())
                ordered << child;
            else if (const QLayout* inner = item->layout())
                walk(inner);
        }
    };
    if (const QLayout* layout = widget->layout())
        walk(layout);
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && !ordered.contains(child))
            ordered << child;
    }
    return ordered;
}

// The buttons and fields inside a combined element, which stay reachable.
void collectInteractive(const QWidget* widget, QList<QWidget*>& out)
{
    // Two different tests: the member isHidden() is Qt's visibility, the free one is the mode set
    // by hide(). The search stops at a button or field and goes down through the rest, so a button
    // two boxes deep is still found.
    for (QWidget* child : orderedChildren(widget)) {
        if (child->isHidden() || isHidden(child))
            continue;
        if (isInteractive(child))
            out << child;
        else
            collectInteractive(child, out);
    }
}

void collectTexts(const QWidget* widget, QStringList& out)
{
    // The first source that fits speaks for the whole child: its name, else a label's text, else
    // whatever its own children give. A named box therefore adds its name once and nothing from
    // inside. Buttons and fields are skipped because collectInteractive() offers them as elements
    // of their own.
    for (QWidget* child : orderedChildren(widget)) {
        if (child->isHidden() || isHidden(child) || isInteractive(child))
            continue;
        if (const QString name = nameOf(child); !name.isEmpty())
            out << name;
        else if (const auto* label = qobject_cast<const QLabel*>(child)) {
            if (!label->text().isEmpty())
                out << label->text();
        } else
            collectTexts(child, out);
    }
}

class KVAccessibleWidget : public QAccessibleWidget {
public:
    explicit KVAccessibleWidget(QWidget* widget) : QAccessibleWidget(widget) {}

    QAccessible::Role role() const override
    {
        // A role set explicitly comes before the mode and the widget's type.
        const QVariant role = widget()->property(roleProperty);
        if (role.isValid())
            return static_cast<QAccessible::Role>(role.toInt());
        switch (modeOf(widget())) {
        case Mode::hidden:
            return QAccessible::NoRole;
        case Mode::container:
            return QAccessible::Grouping;
        case Mode::combined:
            return QAccessible::StaticText;
        case Mode::plain:
            break;
        }
        // Must come before the button test: a radio button is a checkable QAbstractButton too and
        // would be reported as a check box.
        if (qobject_cast<const QRadioButton*>(widget()))
            return QAccessible::RadioButton;
        if (button())
            return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
        return QAccessibleWidget::role();
    }

    QString text(QAccessible::Text t) const override
    {
        if (modeOf(widget()) == Mode::hidden)
            return QString();
        if (t == QAccessible::Name) {
            // Names are tried from the most to the least explicit: the name given to the widget,
            // the joined texts of a combined element, then what the control displays.
            if (const QString name = nameOf(widget()); !name.isEmpty())
                return name;
            if (modeOf(widget()) == Mode::combined)
                return combinedText(widget());
            if (button()) {
                // The mnemonic mark is not part of the name: "&Save" reads as "Save". A button
                // with an icon alone falls back on its tooltip.
                const QString text = QString(button()->text()).remove(QLatin1Char('&'));
                return text.isEmpty() ? button()->toolTip() : text;
            }
            // A label given a role of its own (a heading) still reads its text.
            if (const auto* label = qobject_cast<const QLabel*>(widget()))
                return label->text();
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (modeOf(widget()) == Mode::hidden)
            s.invisible = true;
        if (button() && button()->isCheckable()) {
            s.checkable = true;
            s.checked = button()->isChecked();
            if (const auto* box = qobject_cast<const QCheckBox*>(widget()))
                s.checkStateMixed = box->checkState() == Qt::PartiallyChecked;
        }
        // Validity and value say different things: never set means the widget is not selectable,
        // while a stored false means selectable but not selected now.
        const QVariant selected = widget()->property(selectedProperty);
        if (selected.isValid()) {
            s.selectable = true;
            s.selected = selected.toBool();
            // One of a group of choices (a chip) is checked when selected.
            if (role() == QAccessible::RadioButton) {
                s.checkable = true;
                s.checked = selected.toBool();
            }
        }
        return s;
    }

    int childCount() const override { return static_cast<int>(children().size()); }

    QAccessibleInterface* child(int index) const override
    {
        // The list is built anew at each call. childCount(), child() and indexOfChild() all use
        // children(), so their indexes agree as long as the widgets do not change between calls.
        const QList<QWidget*> list = children();
        if (index < 0 || index >= list.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(list.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        // An interface without a widget casts to null, which is not in the list, so the result is
        // -1 as for any stranger.
        return static_cast<int>(children().indexOf(qobject_cast<QWidget*>(child->object())));
    }

    QStringList actionNames() const override
    {
        QStringList names;
        // A disabled control offers no press, in step with doAction(), which ignores every action
        // while the widget is disabled.
        if (button() && widget()->isEnabled()) {
            names << QAccessibleActionInterface::pressAction();
            if (button()->isCheckable())
                names << QAccessibleActionInterface::toggleAction();
        } else if (pressActionOf(widget()) && widget()->isEnabled()) {
            names << QAccessibleActionInterface::pressAction();
        }
        // The widget's own (SetFocus on a focus stop): a screen reader moves
        // the keyboard focus to a control with it.
        for (const QString& name : QAccessibleWidget::actionNames()) {
            if (!names.contains(name))
                names << name;
        }
        return names;
    }

    void doAction(const QString& actionName) override
    {
        if (!widget()->isEnabled())
            return;
        if (button()
            && (actionName == QAccessibleActionInterface::pressAction()
                || (button()->isCheckable() && actionName == QAccessibleActionInterface::toggleAction()))) {
            // A click, not setChecked(): the views act on clicked().
            button()->click();
            return;
        }
        // Reached only when the button branch did not handle the action, so on a button its own
        // click takes precedence over a press action set with setPressAction().
        if (PressAction* action = pressActionOf(widget());
            action && actionName == QAccessibleActionInterface::pressAction()) {
            if (action->run)
                action->run();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

private:
    QAbstractButton* button() const { return qobject_cast<QAbstractButton*>(widget()); }

    // The children shown to assistive technology depend on the mode: none for a hidden widget,
    // only the buttons and fields for a combined one, since its texts are already in its name.
    // Otherwise it is every child not marked hidden; those that are merely not visible stay in the
    // list.
    QList<QWidget*> children() const
    {
        QList<QWidget*> list;
        switch (modeOf(widget())) {
        case Mode::hidden:
            break;
        case Mode::combined:
            collectInteractive(widget(), list);
            break;
        case Mode::container:
        case Mode::plain:
            for (QWidget* child : orderedChildren(widget()))
                if (!isHidden(child))
                    list << child;
            break;
        }
        return list;
    }
};

void mark(QWidget* widget)
{
    // Later calls end here, so the cached interface is checked only once per widget.
    if (widget->property(markProperty).toBool())
        return;
    // The mark has to be set before the query below: if nothing is cached yet, that query builds
    // the interface at once, and the factory looks at the mark.
    widget->setProperty(markProperty, true);
    // Qt creates and caches a widget's accessible interface as soon as the
    // widget reports a change (setText() does). Drop one made before the mark,
    // so the next query builds ours.
    QAccessibleInterface* cached = QAccessible::queryAccessibleInterface(widget);
    if (cached && !dynamic_cast<KVAccessibleWidget*>(cached))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
}

// Whether `widget` is a plain container as far as Qt's own interfaces go:
// its nearest Qt class is QWidget or QFrame (no label, field, list...).
bool isPlainContainer(const QWidget* widget)
{
    const QMetaObject* type = widget->metaObject();
    // Walks up to the first class whose name starts with Q, so a subclass of QFrame named with
    // another letter ends at QFrame and passes, while one of QLabel ends at QLabel and does not.
    // An application class named with a leading Q would stop the walk too early.
    while (type && type->className()[0] != 'Q')
        type = type->superClass();
    return type == &QWidget::staticMetaObject || type == &QFrame::staticMetaObject;
}

bool holdsHiddenChild(const QWidget* widget)
{
    // Looks at direct children only, as the parent of the hidden widget is the one that has to
    // leave it out.
    for (QObject* object : widget->children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        if (child && !child->isWindow() && isHidden(child))
            return true;
    }
    return false;
}

// Returning null leaves the object to the other factories and to Qt's own interfaces. The caller
// receives a new interface, which Qt then caches and owns.
QAccessibleInterface* factory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // Every button, marked or not: Press (and Toggle) must be a real click,
    // at once, so that clicked() runs as for the mouse.
    const auto* tool = qobject_cast<QToolButton*>(widget);
    // A tool button with a menu is left out, so it keeps Qt's interface unless it is marked.
    const bool button = qobject_cast<QAbstractButton*>(widget) && !(tool && tool->menu());
    // A plain container that holds a decoration leaves it out of its children,
    // so the decoration is not in the tree at all (an element with no role and
    // no name would still be announced).
    const bool container = isPlainContainer(widget) && holdsHiddenChild(widget);
    if (!button && !container && !widget->property(markProperty).toBool())
        return nullptr;
    return new KVAccessibleWidget(widget);
}

} // namespace

void hide(QWidget* widget, bool hidden)
{
    // Showing a widget that was never marked changes nothing, so it keeps the interface it had.
    // For a marked one the mode becomes plain, whatever it was before it was hidden.
    if (!hidden && !widget->property(markProperty).toBool())
        return;
    setMode(widget, hidden ? Mode::hidden : Mode::plain);
}

void combine(QWidget* widget, QAccessible::Role role)
{
    setMode(widget, Mode::combined);
    widget->setProperty(roleProperty, static_cast<int>(role));
}

void contain(QWidget* widget, const QString& label)
{
    setMode(widget, Mode::container);
    // Stored as the accessible name, which nameOf() looks at first.
    widget->setAccessibleName(label);
}

void setRole(QWidget* widget, QAccessible::Role role)
{
    mark(widget);
    widget->setProperty(roleProperty, static_cast<int>(role));
}

void setSelected(QWidget* widget, bool selected)
{
    mark(widget);
    // Read before the property is overwritten. The first call only sets the initial state and
    // sends no event; after that, true to false sends one and true to true does not.
    const QVariant before = widget->property(selectedProperty);
    widget->setProperty(selectedProperty, selected);
    if (before.isValid() && before.toBool() != selected && QAccessible::isActive()) {
        QAccessible::State changed;
        // This flags which part of the state changed, not its new value, so it is true for a
        // deselection too; listeners read the value from state().
        changed.selected = true;
        QAccessibleStateChangeEvent event(widget, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void setPressAction(QWidget* widget, std::function<void()> press)
{
    mark(widget);
    // A second call replaces the function in place, so a widget has at most one press action. A
    // new one belongs to the widget, which is why the pointer is not kept.
    if (PressAction* action = pressActionOf(widget))
        action->run = std::move(press);
    else
        new PressAction(widget, std::move(press));
}

void announceName(QWidget* widget, const std::optional<QString>& value)
{
    // With no assistive technology listening, Qt would still make the
    // widget's interface to send the event into the void.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent named(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    // The value event is sent only when the caller passes a value; an empty string still counts as
    // one.
    if (value) {
        QAccessibleValueChangeEvent changed(widget, *value);
        QAccessible::updateAccessibility(&changed);
    }
}

QString nameOf(const QWidget* widget)
{
    // A name set on the widget overrides the figure's own. With neither, the result is empty,
    // which callers take as a sign to look further.
    if (QString name = widget->accessibleName(); !name.isEmpty())
        return name;
    const auto* figure = dynamic_cast<const KVNamedFigure*>(widget);
    return figure ? figure->figureName() : QString();
}

bool isHidden(const QWidget* widget)
{
    return modeOf(widget) == Mode::hidden;
}

bool isSelected(const QWidget* widget)
{
    // A widget that was never given a selection reads as false here; only the interface's state()
    // tells the two apart.
    return widget->property(selectedProperty).toBool();
}

QString combinedText(const QWidget* widget)
{
    QStringList texts;
    // Gathers from the children only, so a name set on `widget` itself is not included. Labels
    // "Disk" and "Full" give "Disk, Full".
    collectTexts(widget, texts);
    return texts.join(QStringLiteral(", "));
}

void install()
{
    installFactoryOnce(factory);
}

void installFactoryOnce(QAccessible::InterfaceFactory factory)
{
    // Lives as long as the program and identifies a factory by its function pointer, so a repeated
    // install() has no effect while a different factory is still added.
    static std::vector<QAccessible::InterfaceFactory> installed;
    if (std::find(installed.begin(), installed.end(), factory) != installed.end())
        return;
    installed.push_back(factory);
    QAccessible::installFactory(factory);
}

} // namespace KVAccessibility
