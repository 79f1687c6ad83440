#pragma once

#include <array>
#include <cstddef>

// Compile-time checks for the tables that hold one row of facts per case of
// an enumeration, indexed by the case's value.
//
// Usage: static_assert(CaseTable::followsCaseOrder(rows, &Row::category), "one row per case, in order");
namespace CaseTable {

// True when row i names case i, for every row: indexing the table by a
// case's value finds that case's row. With the table's size set to the
// enumeration's case count, every case has its row.
template <typename Row, std::size_t size, typename Key>
constexpr bool followsCaseOrder(const std::array<Row, size>& rows, Key Row::*key)
{
    for (std::size_t i = 0; i < size; ++i) {
        if (static_cast<std::size_t>(rows[i].*key) != i)
            return false;
    }
    return true;
}

} // namespace CaseTable
