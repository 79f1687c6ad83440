#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Lists in running text: "old installers, downloads, heavy files and caches".
namespace ProseList {

// `items` separated by ", ", the last two by " <conjunction> " (no comma
// before the conjunction): "a", "a and b", "a, b and c". Empty for no items.
QString joined(const QStringList& items, QStringView conjunction);

} // namespace ProseList
