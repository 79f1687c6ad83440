/*
 * Writes a QString as UTF-8, quoted by PrintTo and bare by operator<<.
 */
#include "TestPrinters.h"

void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

std::ostream& operator<<(std::ostream& os, const QString& text)
{
    return os << text.toStdString();
}
