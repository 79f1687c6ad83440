/*
 * Shows storage segments as a grid of entries and keeps those widgets across updates.
 * setSegments() matches new segments first to the entries on show, then to those made ahead by
 * prepare(), creates the rest, and place() fills the grid. Entries report hovering and clicks to
 * the legend by label, and the legend turns a clicked label into a segment index. Labels therefore
 * act as keys, and the entry list must keep the order of the segments.
 */
#include "design/KVStorageLegend.h"

#include "design/KVAccessibility.h"
#include "design/KVColor.h"
#include "design/KVElidedLabel.h"
#include "design/KVEqualColumns.h"
#include "design/KVFont.h"
#include "design/KVNumericText.h"
#include "design/KVSegmentedStorageBar.h"
#include "design/KVText.h"
#include "engine/util/ByteFormatter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
constexpr int dotSize = 8;
constexpr int entrySpacing = 8;
} // namespace

// One legend entry: the segment's dot, label and size. Pointing at it
// highlights its segment; a click selects it.
class KVStorageLegendEntry : public QWidget {
public:
    KVStorageLegendEntry(KVStorageLegend* ownerLegend, const KVStorageSegment& segment, qint64 total)
        : QWidget(nullptr), owner(ownerLegend),
          name(new KVElidedLabel(segment.label, KVFont::caption(), KVColor::textSecondary)),
          sizeText(new KVNumericText(ByteFormatter::format(segment.bytes), KVFont::caption(), KVColor::textPrimary))
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        KVEqualColumns::makeCell(this);
        auto* row = new QHBoxLayout(this);
        // The dot is painted and not a child widget, so the left margin keeps 8 + 8 = 16 points
        // free for it and its gap.
        row->setContentsMargins(dotSize + entrySpacing, 0, 0, 0);
        row->setSpacing(entrySpacing);
        row->addWidget(name, 0, Qt::AlignVCenter);
        row->addWidget(sizeText, 0, Qt::AlignVCenter);
        row->addStretch(1);
        sizeText->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        KVAccessibility::combine(this);
        // The labels have their text already; this also sets the dot, the tooltip and the
        // remembered segment, as a later update does.
        present(segment, total);
    }

    QString label() const { return name->text(); }
    const KVStorageSegment& presented() const { return presented_; }

    // Takes over a segment in place, so a kept entry can follow new sizes and colours. The total
    // matters only to the tooltip.
    void present(const KVStorageSegment& segment, qint64 total)
    {
        presented_ = segment;
        dot = segment.color;
        name->setText(segment.label);
        sizeText->setText(ByteFormatter::format(segment.bytes));
        KVText::setPlainToolTip(this, KVSegmentedStorageBar::toolTip(segment, total));
        update();
    }

    void setPointedAt(bool on) { name->setColor(on ? KVColor::textPrimary : KVColor::textSecondary); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dot);
        painter.drawEllipse(QRectF(0, (height() - dotSize) / 2.0, dotSize, dotSize));
    }

    void enterEvent(QEnterEvent*) override { emit owner->pointerEntered(label()); }
    void leaveEvent(QEvent*) override { emit owner->pointerLeft(label()); }

    void mousePressEvent(QMouseEvent* event) override { pressed = event->button() == Qt::LeftButton; }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A click needs a left press and a left release inside the entry. The exchange comes
        // first, so that a release outside also clears the mark.
        if (std::exchange(pressed, false) && event->button() == Qt::LeftButton
            && rect().contains(event->position().toPoint()))
            owner->clicked(label());
    }

private:
    KVStorageLegend* owner;
    KVElidedLabel* name;
    KVNumericText* sizeText;
    QColor dot;
    KVStorageSegment presented_;
    bool pressed = false;
};

KVStorageLegend::KVStorageLegend(const std::vector<KVStorageSegment>& segmentList, qint64 total, int columnCount,
                                 QWidget* parent)
    : QWidget(parent), whole(total), columns(columnCount), grid(new QGridLayout(this))
{
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(spacing);
    grid->setVerticalSpacing(spacing);
    setSegments(segmentList, total);
}

KVStorageLegend::~KVStorageLegend()
{
    // Prepared entries are created without a parent, so the legend deletes those never taken up.
    qDeleteAll(preparedEntries);
}

void KVStorageLegend::setSegments(const std::vector<KVStorageSegment>& segmentList, qint64 total)
{
    segments = segmentList;
    whole = total;
    // Entries that go on being used move from the old lists to this one; what stays behind is
    // deleted at the end.
    QList<KVStorageLegendEntry*> next;
    for (const KVStorageSegment& segment : segments) {
        // Matched by label alone, so a segment whose bytes or colour changed keeps its widget.
        const auto reused = std::find_if(entries.begin(), entries.end(),
                                         [&](KVStorageLegendEntry* entry) { return entry->label() == segment.label; });
        // An entry made ahead is taken only for the very segment it was made
        // for, so that it looks as a new one would.
        const auto prepared = std::find_if(preparedEntries.begin(), preparedEntries.end(),
                                           [&](KVStorageLegendEntry* entry) { return entry->presented() == segment; });
        if (reused == entries.end() && prepared != preparedEntries.end()) {
            KVStorageLegendEntry* entry = *prepared;
            preparedEntries.erase(prepared);
            // Presented again because the total may have changed since the entry was made.
            entry->present(segment, whole);
            // An entry new to the grid has to be told of the current highlight; a reused one was
            // told by setPointedAt().
            entry->setPointedAt(pointedAt == segment.label);
            next << entry;
            continue;
        }
        if (reused == entries.end()) {
            auto* entry = new KVStorageLegendEntry(this, segment, whole);
            entry->setPointedAt(pointedAt == segment.label);
            next << entry;
            continue;
        }
        KVStorageLegendEntry* entry = *reused;
        // Taken out so that the deletion below spares it, and a second segment with the same label
        // gets another entry.
        entries.erase(reused);
        entry->present(segment, whole);
        next << entry;
    }
    qDeleteAll(entries);
    // Prepared entries last for one update: those not taken go now, and the emptied list keeps the
    // destructor from deleting them twice.
    qDeleteAll(std::exchange(preparedEntries, {}));
    entries = next;
    place();
}

void KVStorageLegend::setTotal(qint64 total)
{
    whole = total;
    // The entries stand in the segments' order, one each.
    for (qsizetype i = 0; i < entries.size(); ++i)
        entries[i]->present(segments[size_t(i)], whole);
}

void KVStorageLegend::prepare(const std::vector<KVStorageSegment>& segmentList)
{
    // Labels on show are skipped because setSegments() would prefer the shown entry; labels
    // already prepared are skipped so that repeated calls add no duplicates.
    for (const KVStorageSegment& segment : segmentList) {
        const auto hasLabel = [&](KVStorageLegendEntry* entry) { return entry->label() == segment.label; };
        if (std::none_of(entries.begin(), entries.end(), hasLabel)
            && std::none_of(preparedEntries.begin(), preparedEntries.end(), hasLabel))
            preparedEntries << new KVStorageLegendEntry(this, segment, whole);
    }
}

void KVStorageLegend::setColumns(int columnCount)
{
    columns = columnCount;
    place();
}

void KVStorageLegend::setPointedAt(const std::optional<QString>& label)
{
    // Remembered for entries that setSegments() adds later. With no label, no entry matches and
    // all highlights go off.
    pointedAt = label;
    for (KVStorageLegendEntry* entry : entries)
        entry->setPointedAt(label == entry->label());
}

QWidget* KVStorageLegend::entry(int index) const
{
    // An index out of range gives nullptr.
    return entries.value(index);
}

void KVStorageLegend::clicked(const QString& label)
{
    // The first segment with the label wins; a label no longer among the segments emits nothing.
    const auto it =
        std::find_if(segments.begin(), segments.end(), [&](const KVStorageSegment& s) { return s.label == label; });
    if (it != segments.end())
        emit segmentClicked(static_cast<int>(it - segments.begin()));
}

void KVStorageLegend::place()
{
    // Runs after a change of entries or of columns. The list is copied because a list of entry
    // pointers does not convert to one of QWidget pointers.
    KVEqualColumns::fill(grid, QList<QWidget*>(entries.begin(), entries.end()), columns);
}
