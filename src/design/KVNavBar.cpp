/*
 * Lays out one button per tab and keeps exactly the button of the current tab selected. A click
 * and a caller's change both go through setSelection, which updates the stored tab and all buttons
 * but emits nothing; only the click handler emits tabSelected.
 */
#include "design/KVNavBar.h"

#include "design/KVAccessibility.h"
#include "design/KVColor.h"
#include "design/KVNavTabButton.h"
#include "design/KVPainter.h"

#include <QHBoxLayout>
#include <QPainter>

KVNavBar::KVNavBar(KVNavTab selection, QWidget* parent) : QWidget(parent), selection_(selection)
{
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(tabSpacing);
    for (KVNavTab tab : KVNavTab::allCases()) {
        auto* button = new KVNavTabButton(tab, this);
        connect(button, &KVNavTabButton::clicked, this, [this, tab] {
            // Selecting before emitting lets a connected slot read the new tab from selection().
            setSelection(tab);
            emit tabSelected(tab);
        });
        row->addWidget(button, 0, Qt::AlignVCenter);
        buttons << button;
    }
    KVAccessibility::contain(this, QStringLiteral("Sections"));
    // selection_ is already set, but the buttons exist only now and still have to be told which of
    // them is selected.
    setSelection(selection);
}

void KVNavBar::setSelection(KVNavTab selection)
{
    selection_ = selection;
    for (KVNavTabButton* button : buttons)
        button->setSelected(button->tab() == selection);
}

KVNavTabButton* KVNavBar::button(KVNavTab tab) const
{
    for (KVNavTabButton* button : buttons)
        if (button->tab() == tab)
            return button;
    return nullptr;
}

void KVNavBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    KVPainter::card(painter, rect(), cornerRadius, KVColor::surface, KVColor::border);
}
