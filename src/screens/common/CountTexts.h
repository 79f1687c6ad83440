#pragma once

#include <QString>

// Count texts the list screens share. Counts are plain decimal numbers
// without grouping.
namespace CountTexts {

// "12 shown": how many rows a filtered list shows.
inline QString shown(qsizetype count)
{
    return QString::number(count) + QStringLiteral(" shown");
}

} // namespace CountTexts
