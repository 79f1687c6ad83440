/*
 * Builds margin-free columns. The holder from column() has no parent, so the caller must place or
 * delete it; adding the widgets makes them its children.
 */
#include "ScreenLayout.h"

#include <QVBoxLayout>

namespace ScreenLayout {

QWidget* column(std::initializer_list<QWidget*> widgets, int spacing)
{
    auto* holder = new QWidget;
    QVBoxLayout* layout = columnLayout(holder, spacing);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return holder;
}

QVBoxLayout* columnLayout(QWidget* view, int spacing)
{
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace ScreenLayout
