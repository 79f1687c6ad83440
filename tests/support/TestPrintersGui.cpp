/*
 * Prints a colour as hex digits, alpha first, like #ff336699.
 */
#include "TestPrinters.h"

#include <QColor>

void PrintTo(const QColor& color, std::ostream* os)
{
    *os << color.name(QColor::HexArgb).toStdString();
}
