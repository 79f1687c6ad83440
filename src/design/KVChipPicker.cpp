#include "design/KVChipPicker.h"

#include "design/KVAccessibility.h"
#include "design/KVChip.h"

#include <QHBoxLayout>

KVChipPickerBase::KVChipPickerBase(QWidget* parent) : QWidget(parent), row(new QHBoxLayout(this))
{
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(chipSpacing);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    KVAccessibility::contain(this, QString());
}

void KVChipPickerBase::setTitles(const QStringList& titles)
{
    // The old chips may be inside their own click (a caller that rebuilds the
    // chips from onSelectionChange): let them go once it returns.
    for (KVChip* old : chips) {
        row->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    chips.clear();
    for (int i = 0; i < titles.size(); ++i) {
        auto* chip = new KVChip(titles[i], this);
        // One choice of a group, as a radio button is.
        KVAccessibility::setRole(chip, QAccessible::RadioButton);
        connect(chip, &KVChip::clicked, this, [this, i] { chipClicked(i); });
        row->addWidget(chip, 0, Qt::AlignVCenter);
        chips << chip;
    }
}

void KVChipPickerBase::showSelected(int index)
{
    for (int i = 0; i < chips.size(); ++i)
        chips[i]->setSelected(i == index);
}

int KVChipPickerBase::selectedIndex() const
{
    for (int i = 0; i < chips.size(); ++i)
        if (chips[i]->isSelected())
            return i;
    return -1;
}
