/*
 * Remembers what each row last showed, so that a changed fraction or text moves to its new value
 * instead of jumping. shown() is called while a row is painted: it starts motions where the values
 * differ and returns the state to draw now. Each later step emits stepped() with the row's index,
 * so that the row can be painted again.
 */
#include "screens/common/RowFigureMotion.h"

#include "design/KVAnimation.h"
#include "design/KVMotion.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace {
// The rows followed at most: far more than a screen shows, so a row in sight
// is never forgotten while rows scrolled past are.
constexpr std::size_t mostRows = 256;
} // namespace

RowFigureMotion::RowFigureMotion(QObject* parent) : QObject(parent) {}

RowFigureMotion::~RowFigureMotion() = default;

RowFigureMotion::Shown RowFigureMotion::shown(const QModelIndex& index, double fraction, const QString& text)
{
    Row& row = rowOf(index, fraction, text);
    row.painted = ++paints;
    // Setting a motion below may report a value at once; while this flag is up, the handler in
    // rowOf() emits nothing, so a paint does not ask for another.
    const QScopedValueRollback inPaint(painting, true);
    if (row.fill->target() != fraction)
        row.fill->setTarget(fraction);
    if (row.text != text) {
        // Only a figure rolls into a figure.
        const bool rolls = !row.text.isEmpty() && !text.isEmpty();
        // Going from "40%" to "42%" keeps "40%" as the previous text and rolls from 0 to 1. Going
        // from empty to "42%" sets the roll to 1 at once. A change in mid-roll starts over from
        // the text that was coming in.
        row.previousText = rolls ? row.text : text;
        row.text = text;
        row.roll->jumpTo(rolls ? 0.0 : 1.0);
        if (rolls)
            row.roll->setTarget(1.0);
    }
    const double roll = std::clamp(row.roll->value(), 0.0, 1.0);
    return Shown{row.fill->value(), roll < 1.0 ? row.previousText : text, roll};
}

RowFigureMotion::Row& RowFigureMotion::rowOf(const QModelIndex& index, double fraction, const QString& text)
{
    for (Row& row : rows)
        if (row.index == index)
            return row;
    // Done before the new row is added, so that row cannot be among those dropped.
    forgetRowsAtRest();
    // Both motions begin at their end values, so a row seen for the first time does not animate.
    auto* fill = new KVAnimation(KVMotion::fill, fraction, this);
    auto* roll = new KVAnimation(KVMotion::fade, 1.0, this);
    roll->setFrameInterval(KVMotion::smallMotionFrameMs);
    for (KVAnimation* motion : {fill, roll})
        connect(motion, &KVAnimation::valueChanged, this, [this, motion] {
            if (painting)
                return;
            // The row is looked up by its motion on each step, since entries may move or go when
            // others are dropped.
            for (const Row& row : rows)
                if ((row.fill == motion || row.roll == motion) && row.index.isValid())
                    emit stepped(row.index);
        });
    rows.push_back(Row{QPersistentModelIndex(index), fill, roll, text, text, 0});
    return rows.back();
}

void RowFigureMotion::forgetRowsAtRest()
{
    // Rows that left the list go; so do the rows painted longest ago once
    // there are many, if their figures rest.
    const auto dropRowsThat = [this](const auto& condition) {
        std::erase_if(rows, [&condition](const Row& row) {
            if (!condition(row))
                return false;
            // Until the deletion happens a motion may still step, but its row is no longer found
            // and nothing is emitted.
            row.fill->deleteLater();
            row.roll->deleteLater();
            return true;
        });
    };
    dropRowsThat([](const Row& row) { return !row.index.isValid(); });
    if (rows.size() < mostRows)
        return;
    std::vector<quint64> stamps;
    stamps.reserve(rows.size());
    for (const Row& row : rows)
        stamps.push_back(row.painted);
    // The middle stamp splits the rows by age. With stamps 1 to 256 it is 129, so rows 1 to 128 go
    // unless they are moving. Moving rows stay, so the list can grow past mostRows.
    std::nth_element(stamps.begin(), stamps.begin() + stamps.size() / 2, stamps.end());
    const quint64 oldHalf = stamps[stamps.size() / 2];
    dropRowsThat([oldHalf](const Row& row) {
        return row.painted < oldHalf && !row.fill->isRunning() && !row.roll->isRunning();
    });
}

bool RowFigureMotion::isMoving() const
{
    return std::any_of(rows.begin(), rows.end(),
                       [](const Row& row) { return row.fill->isRunning() || row.roll->isRunning(); });
}
