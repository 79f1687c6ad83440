#pragma once

#include <QLatin1String>
#include <QList>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>

// The tables that hold one row of facts per case of an enumeration, indexed
// by the case's value. Every case type (CleanCategory, StorageCategory,
// LargeFileKind, KVNavTab, LargeFileSizeFilter, AppsSort) keeps its rows in
// its .cpp and answers allCases(), fromRawValue() and each fact through the
// functions here, so that its table is the one list of its cases.
//
// A row names its case in `value` and its stored form in `rawValue`:
//
//   struct KindFacts { LargeFileKind::Value value; const char* rawValue; const char* title; };
//   constexpr std::array<KindFacts, LargeFileKind::caseCount> facts{{...}};
//   static_assert(CaseTable::followsCaseOrder(facts), "one row per case, in declaration order");
//
// With the table's size set to the enumeration's case count, a case without
// its row fails to compile.
namespace CaseTable {

// True when row i names case i, for every row: indexing the table by a
// case's value finds that case's row.
template <typename Row, std::size_t size>
constexpr bool followsCaseOrder(const std::array<Row, size>& rows)
{
    for (std::size_t i = 0; i < size; ++i) {
        if (static_cast<std::size_t>(rows[i].value) != i)
            return false;
    }
    return true;
}

// True when `order` names each of the `size` cases exactly once: a table's
// cases in another order (the order a sentence lists them in).
template <typename Value, std::size_t size>
constexpr bool namesEveryCaseOnce(const std::array<Value, size>& order)
{
    for (std::size_t i = 0; i < size; ++i) {
        std::size_t times = 0;
        for (const Value value : order)
            times += static_cast<std::size_t>(value) == i ? 1 : 0;
        if (times != 1)
            return false;
    }
    return true;
}

// The row of the case whose enumerator is `value`.
template <typename Row, std::size_t size, typename Value>
constexpr const Row& rowOf(const std::array<Row, size>& rows, Value value)
{
    return rows[static_cast<std::size_t>(value)];
}

// Every case of the table, in row order.
template <typename Case, typename Row, std::size_t size>
QList<Case> casesOf(const std::array<Row, size>& rows)
{
    QList<Case> cases;
    cases.reserve(qsizetype(size));
    for (const Row& row : rows)
        cases.append(Case(row.value));
    return cases;
}

// The case whose raw value is exactly `rawValue` (case-sensitive, no trimming).
template <typename Case, typename Row, std::size_t size>
std::optional<Case> fromRawValue(const std::array<Row, size>& rows, QStringView rawValue)
{
    for (const Row& row : rows) {
        if (rawValue == QLatin1String(row.rawValue))
            return Case(row.value);
    }
    return std::nullopt;
}

// For the tables whose raw value is the case's number (its enumerator): the
// case numbered `rawValue`, or none outside the table.
template <typename Case, typename Row, std::size_t size>
std::optional<Case> fromRawValue(const std::array<Row, size>& rows, int rawValue)
{
    for (const Row& row : rows) {
        if (static_cast<int>(row.value) == rawValue)
            return Case(row.value);
    }
    return std::nullopt;
}

} // namespace CaseTable
