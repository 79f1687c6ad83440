#pragma once

#include "design/KVStorageSegment.h"
#include "measurement/StorageComposition.h"

#include <vector>

// The storage composition as the design system draws it: its rows as
// storage-bar segments, each in the theme colour its token names
// (KVColor::named).
//
// Usage: auto* bar = new KVSegmentedStorageBar(KVStorageComposition::segments(composition),
//                                              composition.diskSpace().totalBytes);
namespace KVStorageComposition {

// Every row, in order and zero-byte ones included, as a segment labelled with
// the row's title, with its bytes and colour.
std::vector<KVStorageSegment> segments(const StorageComposition& composition);

} // namespace KVStorageComposition
