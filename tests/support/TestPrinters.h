#pragma once

// How failed expectations show texts, colours and enumeration cases: as
// words, not bytes. The build puts this header in front of every test source
// (see kuvro_tests), so every source of a test program prints them alike.

#include <QString>

#include <ostream>

class QColor;

void PrintTo(const QString& text, std::ostream* os);
std::ostream& operator<<(std::ostream& os, const QString& text);

// "#ffrrggbb" (defined for the programs with widgets only).
void PrintTo(const QColor& color, std::ostream* os);

// A case of an enumeration type with a table of cases (CleanCategory,
// StorageCategory, LargeFileKind, ...): its raw value.
template <typename Case>
concept CaseOfTable = requires(const Case& value)
{
    Case::allCases();
    value.rawValue();
};

template <CaseOfTable Case>
void PrintTo(const Case& value, std::ostream* os)
{
    *os << value.rawValue();
}

template <CaseOfTable Case>
std::ostream& operator<<(std::ostream& os, const Case& value)
{
    PrintTo(value, &os);
    return os;
}
