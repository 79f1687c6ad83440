/*
 * Shows sizes as a segmented bar with a legend, and animates changes of data and of hover.
 * KVStorageBarTrack paints and hit-tests but keeps no segments: it reads its owner's and reports
 * the pointer and clicks back. The legend's signals go to the same pointerEntered, pointerLeft and
 * select, so both parts share one hover state. A change saves the old state first, then restarts
 * an animation from 0 to 1; its ticks repaint the track, where shownFrames and shownLook blend old
 * and new.
 */
#include "design/KVSegmentedStorageBar.h"

#include "design/KVAccessibility.h"
#include "design/KVAnimation.h"
#include "design/KVColor.h"
#include "design/KVPainter.h"
#include "design/KVStorageLegend.h"
#include "design/KVText.h"
#include "engine/util/ByteFormatter.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// The bar itself: draws the segments, follows the pointer over them, shows
// their tooltips and reports clicks. One element for screen readers.
class KVStorageBarTrack : public QWidget {
public:
    explicit KVStorageBarTrack(KVSegmentedStorageBar* ownerBar) : QWidget(ownerBar), owner(ownerBar)
    {
        // Without tracking, move events would arrive only while a button is held, and hovering
        // would go unnoticed.
        setMouseTracking(true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        KVAccessibility::setRole(this, QAccessible::Chart);
    }

    // The segment under `x`, or none.
    std::optional<KVSegmentedStorageBar::Frame> frameAt(double x) const
    {
        // Hit tests use the final layout, not the sliding frames that paintEvent draws. The right
        // edge is exclusive, so the gaps between segments and frames of zero width hit nothing.
        for (const auto& frame : KVSegmentedStorageBar::frames(owner->segments_, owner->total_, width()))
            if (x >= frame.x && x < frame.x + frame.width)
                return frame;
        return std::nullopt;
    }

    // The index of the segment under `x`, or -1.
    int segmentAt(double x) const
    {
        const auto frame = frameAt(x);
        // This is the place in segments_, not among the frames: if the first segment has 0 bytes,
        // the first frame carries index 1.
        return frame ? frame->index : -1;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = KVPainter::roundedRect(rect(), KVSegmentedStorageBar::cornerRadius);
        painter.fillPath(shape, KVColor::surfaceRaised);
        for (const auto& frame : owner->shownFrames(width())) {
            // A segment with bytes still gets no width when the total is 0 or the gaps use up the
            // bar.
            if (frame.width <= 0.0)
                continue;
            const KVStorageSegment& segment = owner->segments_[static_cast<size_t>(frame.index)];
            QPainterPath part;
            part.addRect(QRectF(frame.x, 0, frame.width, height()));
            // Cutting with the bar's shape rounds the outer ends while the inner edges stay
            // straight, and trims whatever would run past the bar.
            part = shape.intersected(part);
            const auto look = owner->shownLook(segment.label);
            painter.fillPath(part, KVColor::withOpacity(segment.color, look.opacity));
            if (look.highlight > 0.0)
                painter.fillPath(part, KVColor::withOpacity(Qt::white, look.highlight));
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        const int index = segmentAt(event->position().x());
        const std::optional<QString> label =
            index < 0 ? std::nullopt : std::optional<QString>(owner->segments_[static_cast<size_t>(index)].label);
        // Labels are compared, not indices, so moving within one segment is silent and a reordered
        // list does not confuse the hover.
        if (label == pointed)
            return;
        // Leaving is reported before entering, so the new segment's fade starts from the look with
        // nothing hovered.
        if (pointed)
            owner->pointerLeft(*pointed);
        pointed = label;
        if (pointed)
            owner->pointerEntered(*pointed);
    }

    void leaveEvent(QEvent*) override
    {
        // Empties `pointed` as the label is handed over, so a second leave event reports nothing.
        if (pointed)
            owner->pointerLeft(*std::exchange(pointed, std::nullopt));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // A press in a gap or with another button stores -1, which can never become a click.
        pressed = event->button() == Qt::LeftButton ? segmentAt(event->position().x()) : -1;
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The press is forgotten on any release. A click needs both ends on one segment: pressing
        // on 2 and releasing on 3 selects nothing.
        const int index = std::exchange(pressed, -1);
        if (event->button() == Qt::LeftButton && index >= 0 && index == segmentAt(event->position().x()))
            owner->select(index);
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const auto frame = frameAt(help->pos().x());
            if (!frame) {
                QToolTip::hideText();
                event->ignore();
            } else {
                // The tip goes when the pointer leaves its segment.
                const KVStorageSegment& segment = owner->segments_[static_cast<size_t>(frame->index)];
                // Rounded outwards to whole pixels, so the tip's area covers the segment's
                // fractional edges.
                const QRect area = QRectF(frame->x, 0, frame->width, height()).toAlignedRect();
                QToolTip::showText(help->globalPos(),
                                   KVText::plainToolTip(KVSegmentedStorageBar::toolTip(segment, owner->total_)), this,
                                   area);
            }
            return true;
        }
        return QWidget::event(event);
    }

private:
    KVSegmentedStorageBar* owner;
    std::optional<QString> pointed;
    int pressed = -1;
};

// The parameter is moved from, so the legend is built from segments_. That works because segments_
// and total_ are declared, and so initialised, before legend_.
KVSegmentedStorageBar::KVSegmentedStorageBar(std::vector<KVStorageSegment> segments, qint64 total, Height height,
                                             bool showsLegend, int legendColumns, QWidget* parent)
    : QWidget(parent), segments_(std::move(segments)), total_(total), previousWhole(total), thickness(height),
      bar_(new KVStorageBarTrack(this)), legend_(new KVStorageLegend(segments_, total_, legendColumns)),
      slide(new KVAnimation(KVMotion::fill, 1.0, this)), highlight(new KVAnimation(KVMotion::hover, 1.0, this))
{
    // Old and new data start out equal, so a blend before the first change would give the same
    // widths.
    previousParts = segments_;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    bar_->setFixedHeight(barHeight(thickness));
    column->addWidget(bar_);
    column->addWidget(legend_);
    // Must follow addWidget, which makes this widget the legend's parent: showing a widget without
    // a parent would open it as a window.
    legend_->setVisible(showsLegend);

    // QWidget::update is overloaded; this picks the version without arguments, and the animation's
    // value is read when painting.
    connect(slide, &KVAnimation::valueChanged, bar_, qOverload<>(&QWidget::update));
    connect(highlight, &KVAnimation::valueChanged, bar_, qOverload<>(&QWidget::update));
    connect(legend_, &KVStorageLegend::pointerEntered, this, &KVSegmentedStorageBar::pointerEntered);
    connect(legend_, &KVStorageLegend::pointerLeft, this, &KVSegmentedStorageBar::pointerLeft);
    connect(legend_, &KVStorageLegend::segmentClicked, this, &KVSegmentedStorageBar::select);
    bar_->setAccessibleName(accessibilityLabel(segments_));
}

int KVSegmentedStorageBar::barHeight(Height height)
{
    return height == Height::large ? 14 : 8;
}

double KVSegmentedStorageBar::share(qint64 bytes, qint64 total)
{
    if (total <= 0)
        return 0.0;
    // Bytes beyond the total count as 1 and negative bytes as 0.
    return std::clamp(static_cast<double>(bytes) / static_cast<double>(total), 0.0, 1.0);
}

std::vector<KVSegmentedStorageBar::Frame> KVSegmentedStorageBar::frames(const std::vector<KVStorageSegment>& segments,
                                                                        qint64 total, double width)
{
    const auto visible = std::count_if(segments.begin(), segments.end(), [](const auto& s) { return s.bytes > 0; });
    // The gaps come off the width before it is shared out. Width 204 with bytes 50, 0, 30 and 20
    // of 100 has three visible segments and 4 points of gaps, leaving 200: widths 100, 60 and 40
    // at x 0, 102 and 164, ending exactly at 204. If the bytes add up to less than the total, the
    // rest of the bar stays background.
    const double gaps = visible > 1 ? static_cast<double>(visible - 1) * segmentGap : 0.0;
    const double available = std::max(width - gaps, 0.0);
    std::vector<Frame> result;
    double x = 0.0;
    for (size_t i = 0; i < segments.size(); ++i) {
        if (segments[i].bytes <= 0)
            continue;
        const double w = available * share(segments[i].bytes, total);
        // Keeps the index in `segments`, since the skipped ones make it differ from the place in
        // the result.
        result.push_back({static_cast<int>(i), x, w});
        x += w + segmentGap;
    }
    return result;
}

QString KVSegmentedStorageBar::percentText(qint64 bytes, qint64 total, const QLocale& locale)
{
    if (total < 1)
        return QString();
    return ByteFormatter::percentUnclamped(static_cast<double>(bytes) / static_cast<double>(total), locale);
}

QString KVSegmentedStorageBar::toolTip(const KVStorageSegment& segment, qint64 total, const QLocale& locale)
{
    const QString separator = QStringLiteral(" · ");
    return segment.label + separator + ByteFormatter::format(segment.bytes, locale) + separator
           + percentText(segment.bytes, total, locale);
}

QString KVSegmentedStorageBar::accessibilityLabel(const std::vector<KVStorageSegment>& segments, const QLocale& locale)
{
    QStringList segments_;
    // Segments of 0 bytes are read out too, though the bar does not draw them.
    for (const KVStorageSegment& segment : segments)
        segments_ << segment.label + QLatin1Char(' ') + ByteFormatter::format(segment.bytes, locale);
    return segments_.join(QStringLiteral(", "));
}

// The settled look, which shownLook fades towards. With "Apps" hovered, Apps gets opacity 1.0 and
// highlight 0.28, and other labels get 0.55 and 0.
KVSegmentedStorageBar::Look KVSegmentedStorageBar::look(const QString& label, const std::optional<QString>& hoveredID_)
{
    if (!hoveredID_)
        return {1.0, 0.0};
    if (*hoveredID_ == label)
        return {1.0, highlightOpacity};
    return {dimmedOpacity, 0.0};
}

void KVSegmentedStorageBar::setSegments(std::vector<KVStorageSegment> segments)
{
    // Equal data must not restart the slide, so a caller may refresh as often as it likes.
    if (segments == segments_)
        return;
    previousParts = std::exchange(segments_, std::move(segments));
    // Needed though the total does not change here: previousWhole may still hold the one from
    // before the last setTotal, and the old parts would be measured against it.
    previousWhole = total_;
    // A segment that went away under the pointer gets no leave event: let it
    // go, or every other segment would stay dimmed.
    if (hoveredID_ && std::none_of(segments_.begin(), segments_.end(), [&](const KVStorageSegment& s) {
            return s.label == *hoveredID_;
        }))
        pointerLeft(*hoveredID_);
    bar_->setAccessibleName(accessibilityLabel(segments_));
    // The jump to 0 comes before the new target, so each change runs the full slide. It starts
    // from the previous final layout, even if an earlier slide was still under way.
    slide->jumpTo(0.0);
    slide->setTarget(1.0);
    legend_->setSegments(segments_, total_);
    bar_->update();
}

void KVSegmentedStorageBar::setTotal(qint64 total)
{
    if (total == total_)
        return;
    // The parts stay the same and only the whole differs, so the segments slide from their shares
    // of the old total.
    previousParts = segments_;
    previousWhole = std::exchange(total_, total);
    slide->jumpTo(0.0);
    slide->setTarget(1.0);
    legend_->setTotal(total_);
    bar_->update();
}

void KVSegmentedStorageBar::setHeight(Height height)
{
    thickness = height;
    bar_->setFixedHeight(barHeight(height));
}

void KVSegmentedStorageBar::setShowsLegend(bool shows)
{
    legend_->setVisible(shows);
}

void KVSegmentedStorageBar::setLegendColumns(int legendColumns)
{
    legend_->setColumns(legendColumns);
}

void KVSegmentedStorageBar::prepareLegend(const std::vector<KVStorageSegment>& segments)
{
    legend_->prepare(segments);
}

QWidget* KVSegmentedStorageBar::legend() const
{
    return legend_;
}

QWidget* KVSegmentedStorageBar::legendEntry(int index) const
{
    return legend_->entry(index);
}

void KVSegmentedStorageBar::pointerEntered(const QString& label)
{
    // Repeated reports for the hovered label must not restart the fade.
    if (hoveredID_ == label)
        return;
    previousHovered = std::exchange(hoveredID_, label);
    highlight->jumpTo(0.0);
    highlight->setTarget(1.0);
    legend_->setPointedAt(hoveredID_);
    bar_->update();
}

void KVSegmentedStorageBar::pointerLeft(const QString& label)
{
    // Ignores a late leave: if the pointer has already entered B, leaving A must not clear B's
    // hover.
    if (hoveredID_ != label)
        return;
    // `label` may refer to the string inside hoveredID_, as in the call from setSegments, so it
    // must not be read after this exchange.
    previousHovered = std::exchange(hoveredID_, std::nullopt);
    highlight->jumpTo(0.0);
    highlight->setTarget(1.0);
    legend_->setPointedAt(hoveredID_);
    bar_->update();
}

void KVSegmentedStorageBar::select(int index)
{
    if (index < 0 || index >= static_cast<int>(segments_.size()))
        return;
    // A copy, because a slot may call setSegments and replace the vector while the signal is being
    // delivered.
    const KVStorageSegment segment = segments_[static_cast<size_t>(index)];
    emit segmentSelected(segment);
}

std::vector<KVSegmentedStorageBar::Frame> KVSegmentedStorageBar::shownFrames(double width) const
{
    // Only current segments are returned, so one that was removed vanishes at once instead of
    // shrinking.
    std::vector<Frame> target = frames(segments_, total_, width);
    if (!slide->isRunning())
        return target;
    const double t = slide->value();
    const std::vector<Frame> before = frames(previousParts, previousWhole, width);
    for (Frame& frame : target) {
        const QString& label = segments_[static_cast<size_t>(frame.index)].label;
        // Matched by label, since indices may differ between the old and new lists. Of several
        // equal labels, the first is taken.
        const auto old = std::find_if(before.begin(), before.end(), [&](const Frame& f) {
            return previousParts[static_cast<size_t>(f.index)].label == label;
        });
        // A segment that had no frame before grows from width 0 at its final left edge.
        const double fromX = old == before.end() ? frame.x : old->x;
        const double fromWidth = old == before.end() ? 0.0 : old->width;
        frame.x = fromX + (frame.x - fromX) * t;
        // From width 100 to 40 at t = 0.25 this gives 85. `t` is not held to 0...1 here, so the
        // floor keeps an overshoot from making the width negative.
        frame.width = std::max(fromWidth + (frame.width - fromWidth) * t, 0.0);
    }
    return target;
}

KVSegmentedStorageBar::Look KVSegmentedStorageBar::shownLook(const QString& label) const
{
    const Look target = look(label, hoveredID_);
    if (!highlight->isRunning())
        return target;
    const Look before = look(label, previousHovered);
    // Held to 0...1 so the blend stays between the two looks. Halfway into a first hover, the
    // other segments are at opacity 0.775 and the hovered one has highlight 0.14.
    const double t = std::clamp(highlight->value(), 0.0, 1.0);
    return {before.opacity + (target.opacity - before.opacity) * t,
            before.highlight + (target.highlight - before.highlight) * t};
}
