/*
 * Makes and styles the widgets that screens share, wrapping plain Qt layouts and the design
 * styles. Nothing is remembered between calls. What comes back without a parent belongs to the
 * caller until a layout or parent takes it, and widgets passed into a column or row become
 * children of the container made for them.
 */
#include "ScreenParts.h"

#include "design/KVAccessibility.h"
#include "design/KVColor.h"
#include "design/KVContentColumn.h"
#include "design/KVEmptyState.h"
#include "design/KVPrimaryButtonStyle.h"
#include "screens/common/ScreenScrollArea.h"
#include "design/KVSecondaryButtonStyle.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ScreenParts {

void fillBackground(QWidget* screen)
{
    // A child widget leaves its background to its parent unless auto-fill is on, so the palette
    // colour alone would not show.
    screen->setAutoFillBackground(true);
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, KVColor::background);
    screen->setPalette(palette);
}

QScrollArea* scrollingColumn(QWidget* column, QWidget* parent)
{
    auto* scroll = new ScreenScrollArea(parent);
    auto* content = new KVContentColumn(column);
    content->setAutoFillBackground(false);
    // The scroll area owns `content` from here on.
    scroll->setWidget(content);
    return scroll;
}

QPushButton* primaryButton(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    KVPrimaryButtonStyle::apply(button);
    return button;
}

QPushButton* secondaryButton(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    KVSecondaryButtonStyle::apply(button);
    return button;
}

void setPrimary(QPushButton* button, bool primary)
{
    if (primary)
        KVPrimaryButtonStyle::apply(button);
    else
        KVSecondaryButtonStyle::apply(button);
}

QWidget* screenColumn(const QList<QWidget*>& parts)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);
    // Adding a part reparents it to `content`, so deleting the column deletes its parts too.
    for (QWidget* part : parts)
        column->addWidget(part);
    column->addStretch(1);
    return content;
}

QWidget* row(const QList<QWidget*>& parts, int spacing, bool trailingSpace)
{
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // Stretch 0 with an alignment keeps each part at its own height instead of filling the row's.
    for (QWidget* part : parts)
        layout->addWidget(part, 0, Qt::AlignVCenter);
    if (trailingSpace)
        layout->addStretch(1);
    return line;
}

QLabel* iconLabel(const QIcon& icon, int side)
{
    auto* label = new QLabel;
    label->setFixedSize(side, side);
    label->setAlignment(Qt::AlignCenter);
    // The pixmap may come out smaller than asked for, and is then centred; a null icon leaves the
    // square empty but still holding its place.
    label->setPixmap(icon.pixmap(side, side));
    KVAccessibility::hide(label);
    return label;
}

QWidget* emptyState(const EmptyStateContent& content, std::function<void()> action)
{
    QPushButton* button = nullptr;
    // Without a title no button is made, `action` is dropped and KVEmptyState is given null.
    if (content.actionTitle) {
        button = secondaryButton(*content.actionTitle);
        // The button is also the connection's context, so the moved-in action lives as long as the
        // button does.
        QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] {
            if (action)
                action();
        });
    }
    auto* inset = new QWidget;
    auto* layout = new QVBoxLayout(inset);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(new KVEmptyState(content.systemImage, content.tint, content.title, content.message, button));
    return inset;
}

} // namespace ScreenParts
