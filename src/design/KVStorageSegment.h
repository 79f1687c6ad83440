#pragma once

#include <QColor>
#include <QString>

// One coloured segment of a KVSegmentedStorageBar, identified by its label
// (labels within one bar are distinct).
struct KVStorageSegment {
    QString label;
    qint64 bytes = 0;
    QColor color;

    friend bool operator==(const KVStorageSegment&, const KVStorageSegment&) = default;
};
