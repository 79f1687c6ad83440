#pragma once

// How failed expectations show texts and enumeration cases: as words, not
// bytes. The build puts this header in front of every test source (see
// kuvro_tests), so every test program prints them the same way.

#include <QString>

#include <concepts>
#include <ostream>

void PrintTo(const QString& text, std::ostream* os);
std::ostream& operator<<(std::ostream& os, const QString& text);

// A case of an enumeration type with a table of cases (CleanCategory,
// StorageCategory, LargeFileKind, ...): its raw value.
template <typename Case>
concept CaseOfTable = requires(const Case& value) {
    Case::allCases();
    value.rawValue();
};

template <CaseOfTable Case>
void PrintTo(const Case& value, std::ostream* os)
{
    if constexpr (std::convertible_to<decltype(value.rawValue()), QString>)
        *os << QString(value.rawValue()).toStdString();
    else
        *os << value.rawValue();
}

template <CaseOfTable Case>
std::ostream& operator<<(std::ostream& os, const Case& value)
{
    PrintTo(value, &os);
    return os;
}
