#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// Text helpers every view shares. Texts are always plain: a file name that
// looks like markup is shown as written, never interpreted.
namespace KVText {

// A plain-text label in `font` and `color` (the colour holds in every state).
QLabel* label(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

// Gives an existing label the plain-text format, `font` and `color`.
void style(QLabel* label, const QFont& font, const QColor& color);

// A label showing the symbol `name` (KVSymbol) at nominal size `size`; hidden
// from accessibility, as a symbol beside a text says nothing the text does not.
QLabel* symbol(const QString& name, double size, const QColor& color, QWidget* parent = nullptr);

// The whole points `text` needs in `font`: its advance rounded up, so that a
// widget of that width shows it without cutting it.
int textWidth(const QFont& font, const QString& text);

// Sets `text` as `widget`'s tooltip, shown exactly as written (markup escaped),
// and as its accessible description, read as written.
void setPlainToolTip(QWidget* widget, const QString& text);

// The tooltip markup that shows `text` exactly as written.
QString plainToolTip(const QString& text);

// The distance from `widget`'s top to the baseline of its first line of text
// when it is `height` points tall, or -1 when it shows no text this can find:
// labels, buttons, widgets that publish the "kvFirstBaseline" property, and
// containers whose layout starts with one of these (after they are laid out).
int firstBaseline(const QWidget* widget, int height);

// The property a custom-painted widget sets to publish its first baseline (an
// int, distance from its top).
inline constexpr char baselineProperty[] = "kvFirstBaseline";

} // namespace KVText
