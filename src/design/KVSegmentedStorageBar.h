#pragma once

#include "design/KVStorageSegment.h"

#include <QLocale>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class KVAnimation;
class KVStorageLegend;

// The disk as one rounded bar split into coloured segments, each as wide as
// its share of `total`, with an optional legend under it (12 apart,
// KVStorageLegend).
//
// Bar: 8 (regular) or 14 (large) points high, as wide as its place, on
// KVColor::surfaceRaised, with fully round ends. Segments with more than 0
// bytes stand in a row from the leading edge, 2 apart; the others take no room.
// Pointing at a segment or at its legend entry highlights it (white at 0.28 on
// top) and dims the others (opacity 0.55), eased with KVMotion::hover; new
// segments slide to their widths with KVMotion::fill. Every segment and legend
// entry has the tooltip "label · size · percent"; a click on either emits
// segmentSelected with the segment.
//
// A screen reader reads the bar as one element naming every segment with its
// size; the legend entries are elements of their own.
//
// Usage:
//   auto* bar = new KVSegmentedStorageBar(segments, disk.totalBytes, KVSegmentedStorageBar::Height::large);
//   connect(bar, &KVSegmentedStorageBar::segmentSelected, this, [this](const KVStorageSegment& s) { ... });
class KVSegmentedStorageBar : public QWidget {
    Q_OBJECT

public:
    enum class Height { regular, large };

    static constexpr int spacing = 12;
    static constexpr double segmentGap = 2.0;
    static constexpr double cornerRadius = 12.0;
    static constexpr double highlightOpacity = 0.28;
    static constexpr double dimmedOpacity = 0.55;
    static constexpr int defaultLegendColumns = 2;

    KVSegmentedStorageBar(std::vector<KVStorageSegment> segments, qint64 total, Height height = Height::regular,
                          bool showsLegend = true, int legendColumns = defaultLegendColumns, QWidget* parent = nullptr);

    // Slides the segments to their new widths.
    void setSegments(std::vector<KVStorageSegment> segments);
    // Builds ahead the legend entries that `segments` would add, so that the
    // next setSegments finds them made. That one takes an entry only for the
    // very segment it was made for and drops the rest: the bar looks and
    // moves as one that was never prepared.
    void prepareLegend(const std::vector<KVStorageSegment>& segments);
    void setTotal(qint64 total);
    void setHeight(Height height);
    void setShowsLegend(bool shows);
    void setLegendColumns(int columns);

    const std::vector<KVStorageSegment>& segments() const { return segments_; }
    qint64 total() const { return total_; }

    // The label of the segment the pointer is over, if any.
    const std::optional<QString>& hoveredID() const { return hoveredID_; }
    // The pointer entered or left the bar part or legend entry of the segment
    // labelled `label`. Leaving clears the hover only while it still names
    // that segment.
    void pointerEntered(const QString& label);
    void pointerLeft(const QString& label);

    // The parts, for layout and tests.
    QWidget* bar() const { return bar_; }
    QWidget* legend() const;
    QWidget* legendEntry(int index) const;

    // The bar's thickness.
    static int barHeight(Height height);
    // `bytes` as a share of `total`, held to 0...1; 0 when total is 0 or less.
    static double share(qint64 bytes, qint64 total);

    // Where one segment lies in the bar: its index in `segments`, left edge and
    // width.
    struct Frame {
        int index;
        double x;
        double width;

        friend bool operator==(const Frame&, const Frame&) = default;
    };
    // The frames of the segments with more than 0 bytes in a bar `width`
    // points wide, left to right.
    static std::vector<Frame> frames(const std::vector<KVStorageSegment>& segments, qint64 total, double width);

    // The segment's share as a whole percentage in `locale` (not held to
    // 0...100), or "" when total is below 1.
    static QString percentText(qint64 bytes, qint64 total, const QLocale& locale = QLocale());
    // "label · size · percent".
    static QString toolTip(const KVStorageSegment& segment, qint64 total, const QLocale& locale = QLocale());
    // Every segment as "label size", joined by ", ".
    static QString accessibilityLabel(const std::vector<KVStorageSegment>& segments, const QLocale& locale = QLocale());

    // How a segment is drawn while `hovered` names a segment (or none).
    struct Look {
        double opacity;
        double highlight;

        friend bool operator==(const Look&, const Look&) = default;
    };
    static Look look(const QString& label, const std::optional<QString>& hoveredID_);

signals:
    // The segment whose bar part or legend entry was clicked.
    void segmentSelected(const KVStorageSegment& segment);

private:
    friend class KVStorageBarTrack;

    void select(int index);
    // The frame of every segment as drawn now, keyed by position in `parts`.
    std::vector<Frame> shownFrames(double width) const;
    Look shownLook(const QString& label) const;

    std::vector<KVStorageSegment> segments_;
    std::vector<KVStorageSegment> previousParts;
    qint64 total_;
    qint64 previousWhole;
    Height thickness;
    std::optional<QString> hoveredID_;
    std::optional<QString> previousHovered;
    QWidget* bar_;
    KVStorageLegend* legend_;
    KVAnimation* slide;
    KVAnimation* highlight;
};
