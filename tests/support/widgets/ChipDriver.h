#pragma once

#include "DesignTestSupport.h"

#include "design/KVChipPicker.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <type_traits>

// Chips of a KVChipPicker picked by the value they stand for, so that a test
// reads the same whatever the order of the chips.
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

} // namespace ChipDriver
