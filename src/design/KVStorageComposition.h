#pragma once

#include "design/KVStorageSegment.h"
#include "measurement/StorageComposition.h"

#include <QColor>

#include <vector>

// The storage composition as the design system draws it: the theme colour
// of each of its colour tokens, and its rows as storage-bar segments.
//
// Usage: auto* bar = new KVSegmentedStorageBar(KVStorageComposition::segments(composition),
//                                              composition.diskSpace().totalBytes);
namespace KVStorageComposition {

// The KVColor token named by `token` (a row's or a category's colour token).
QColor color(const QString& token);

// Every row, in order and zero-byte ones included, as a segment labelled with
// the row's title, with its bytes and colour.
std::vector<KVStorageSegment> segments(const StorageComposition& composition);

} // namespace KVStorageComposition
