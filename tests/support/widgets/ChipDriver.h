#pragma once

#include "DesignTestSupport.h"

#include "design/KVChipPicker.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <type_traits>

// Chips of a KVChipPicker picked by the value they stand for or by their
// title, so that a test reads the same whatever the order of the chips.
namespace ChipDriver {

// Clicks the chip of `value`. A picker without one fails the test, naming
// the value and the chips it has.
template <typename Value>
void click(KVChipPicker<Value>* picker, const std::type_identity_t<Value>& value)
{
    QStringList titles;
    for (size_t i = 0; i < picker->chips().size(); ++i) {
        if (picker->chips()[i].value == value) {
            DesignTestSupport::click(picker->chip(static_cast<int>(i)));
            return;
        }
        titles << picker->chips()[i].title;
    }
    ADD_FAILURE() << "no chip for " << ::testing::PrintToString(value) << " among " << titles.join(", ");
}

// Clicks the chip titled `title`; a picker without one fails the test,
// naming the chips it has.
template <typename Value>
void clickTitled(KVChipPicker<Value>* picker, const QString& title)
{
    QStringList titles;
    for (size_t i = 0; i < picker->chips().size(); ++i)
        titles << picker->chips()[i].title;
    const qsizetype index = titles.indexOf(title);
    if (index < 0) {
        ADD_FAILURE() << "no chip titled \"" << title.toStdString() << "\" among " << titles.join(", ").toStdString();
        return;
    }
    DesignTestSupport::click(picker->chip(int(index)));
}

// The title of the selected chip (empty when none is).
template <typename Value>
QString selectedTitle(const KVChipPicker<Value>* picker)
{
    const int index = picker->selectedIndex();
    return index >= 0 && size_t(index) < picker->chips().size() ? picker->chips()[size_t(index)].title : QString();
}

} // namespace ChipDriver
