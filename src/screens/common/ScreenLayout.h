#pragma once

#include <QList>
#include <QWidget>
#include <initializer_list>

class QVBoxLayout;

// Small layout pieces the screens share.
namespace ScreenLayout {

// A column of `widgets`, leading-aligned, `spacing` points apart, without
// margins: a section (a header over its content), or a stack of blocks.
QWidget* column(std::initializer_list<QWidget*> widgets, int spacing);

// Gives `view` a margin-free column layout of `spacing` and returns it.
QVBoxLayout* columnLayout(QWidget* view, int spacing);

// The same widgets as plain widgets, for a grid of cells.
template <typename Widget>
QList<QWidget*> cells(const QList<Widget*>& widgets)
{
    return QList<QWidget*>(widgets.begin(), widgets.end());
}

// Takes the last of `widgets` away: hidden at once, deleted once control
// returns to the event loop (it may be the sender of the running signal).
template <typename Widget>
void dropLast(QList<Widget*>& widgets)
{
    Widget* widget = widgets.takeLast();
    widget->hide();
    widget->deleteLater();
}

} // namespace ScreenLayout
