#pragma once

#include "design/KVStorageSegment.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class KVStorageLegendEntry;
class QGridLayout;

// The legend of the segmented storage bar: one entry per segment, 0-byte ones
// included, in max(columns, 1) equal columns 8 apart (rows 8 apart). An entry
// is a dot of the segment's colour, the label (KVColor::textPrimary while its
// segment is pointed at, else KVColor::textSecondary) and the size, in
// KVFont::caption, with the tooltip "label · size · percent"; each entry is an
// element of its own for screen readers.
//
// Pointing at an entry and clicking it leave the legend as signals; which
// segment is pointed at is set from outside (the bar keeps it for its track
// and its legend alike). An entry follows its segment (by label) from one
// setSegments to the next.
class KVStorageLegend : public QWidget {
    Q_OBJECT

public:
    static constexpr int spacing = 8;

    KVStorageLegend(const std::vector<KVStorageSegment>& segments, qint64 total, int columns,
                    QWidget* parent = nullptr);
    ~KVStorageLegend() override;

    // One entry per segment, in their order, the tooltips' percentages of `total`.
    void setSegments(const std::vector<KVStorageSegment>& segments, qint64 total);
    void setTotal(qint64 total);
    // Builds ahead the entries that `segments` would add, so that the next
    // setSegments finds them made. That one takes an entry only for the very
    // segment it was made for and drops the rest: the legend looks as one
    // that was never prepared.
    void prepare(const std::vector<KVStorageSegment>& segments);
    void setColumns(int columns);
    // Shows the entry labelled `label` as pointed at, and no other.
    void setPointedAt(const std::optional<QString>& label);

    // The entry of the segment at `index`, or nullptr.
    QWidget* entry(int index) const;

signals:
    // The pointer entered or left the entry of the segment labelled `label`.
    void pointerEntered(const QString& label);
    void pointerLeft(const QString& label);
    // The entry of the segment at `index` was clicked.
    void segmentClicked(int index);

private:
    friend class KVStorageLegendEntry;

    void clicked(const QString& label);
    void place();

    std::vector<KVStorageSegment> segments;
    qint64 whole;
    int columns;
    std::optional<QString> pointedAt;
    QGridLayout* grid;
    QList<KVStorageLegendEntry*> entries;
    // Made by prepare(), outside the legend until the next setSegments.
    QList<KVStorageLegendEntry*> preparedEntries;
};
