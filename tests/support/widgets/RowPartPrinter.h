#pragma once

#include "screens/common/RowPart.h"

#include <ostream>

// A failed expectation shows a row's part as its name.
inline void PrintTo(RowPart part, std::ostream* os)
{
    *os << (part == RowPart::checkbox ? "checkbox" : "body");
}
