#pragma once

#include <QAccessible>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// How the KV views present themselves to assistive technology (screen
// readers), beyond what Qt does for plain widgets:
//
//  - hide: a decoration (an icon badge, a progress bar) is not announced at all;
//    hide(widget, false) makes it an ordinary element again (a chart that is
//    given a label).
//  - combine: a group is read as one element whose name joins the texts inside
//    it ("Some folders couldn't be read, ~/Library/Mail"); the buttons inside it
//    stay reachable as its children, so its actions still work.
//  - contain: a named group whose children stay separately reachable (the
//    navigation bar "Sections", a chip row).
//  - setSelected: the selected trait of a chip or tab.
//  - setRole: the role of a custom-painted widget ("static text").
//  - setPressAction: the Press action of a widget that is not a button (a
//    clickable row), running the same code as a click on it.
//  - announceName: a figure that changes often (a KVNamedFigure: a rolling
//    value, a chart's samples) is read when assistive technology asks, and
//    its changes are announced only while one is active: with none, a
//    change costs nothing.
//
// Buttons offer Press (and, when checkable, Toggle), both a real click(), so
// the clicked signal the views listen to is emitted; a button without text
// (an icon-only button) reads its tooltip as its name.
//
// Call these when building a widget, before anything asks for its accessible
// interface. The rules take effect once install() has run (KVTheme::install()
// calls it).
namespace KVAccessibility {

void hide(QWidget* widget, bool hidden = true);
void combine(QWidget* widget, QAccessible::Role role = QAccessible::StaticText);
void contain(QWidget* widget, const QString& label);
void setSelected(QWidget* widget, bool selected);
void setRole(QWidget* widget, QAccessible::Role role);
// `press` runs when assistive technology asks for the widget's Press action
// (only while the widget is enabled). It lives as long as the widget.
void setPressAction(QWidget* widget, std::function<void()> press);

// Tells an active assistive technology that the name of `widget` changed
// (and, for a figure read as a value, that its value did: `value`); sends
// nothing while none is active.
void announceName(QWidget* widget, const std::optional<QString>& value = std::nullopt);
// The name `widget` reads: the one set with setAccessibleName(), else the
// figure's own (KVNamedFigure).
QString nameOf(const QWidget* widget);

bool isHidden(const QWidget* widget);
bool isSelected(const QWidget* widget);

// The name a combined element reads: the texts of the visible labels and
// named parts inside `widget`, in layout order, joined by ", ". Hidden parts
// and buttons are left out.
QString combinedText(const QWidget* widget);

// Registers the accessible interfaces of the KV views with Qt (once).
void install();

// Registers `factory` with Qt unless it already is: each factory is asked
// once per object, however often its owner's install() runs. Main thread.
void installFactoryOnce(QAccessible::InterfaceFactory factory);

} // namespace KVAccessibility
