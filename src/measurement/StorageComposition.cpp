/*
 * Turns disk figures and category sizes into the rows of a storage drawing. The constructor does
 * the work in one pass: it adds a row for each category with a size while summing them, derives
 * the remainder row from used space minus that sum, and closes with the free row. categoryRows()
 * later picks the category rows out again by id and sorts a copy.
 */
#include "StorageComposition.h"

#include "engine/util/SaturatingMath.h"

#include <algorithm>
#include <limits>

namespace {
// The colour tokens of the rows outside the categories.
const QString otherColor = QStringLiteral("categoryOther");
const QString freeColor = QStringLiteral("safe");
}

StorageComposition::StorageComposition(const DiskSpaceInfo& diskSpace, const std::map<StorageCategory, qint64>& sizes,
                                       const std::set<StorageCategory>& measured,
                                       std::optional<StorageCategory> measuringCategory)
    : diskSpace_(diskSpace)
{
    // A disk of unknown size (0 bytes) would otherwise divide by zero.
    const double divisor = diskSpace.totalBytes >= 1 ? double(diskSpace.totalBytes) : 1.0;
    const auto fraction = [divisor](qint64 bytes) { return double(bytes) / divisor; };

    qint64 categorySum = 0;
    int categoryRows = 0;
    for (StorageCategory category : StorageCategory::allCases()) {
        const auto size = sizes.find(category);
        if (size == sizes.end())
            continue;
        // The row counts as measuring only until its category is in `measured`; an empty
        // `measuringCategory` equals no category.
        rows_.append(Row{category.id(), category.title(), category.detail(), category.systemImage(), size->second,
                         category.colorToken(), fraction(size->second),
                         measuringCategory == category && !measured.contains(category)});
        categorySum = SaturatingMath::add(categorySum, size->second);
        ++categoryRows;
    }
    // Both tests are needed: in a new run all six sizes may be present while only some categories
    // are finished.
    isComplete_ = categoryRows == StorageCategory::caseCount && measured.size() == size_t(StorageCategory::caseCount);

    const qint64 used = diskSpace.usedBytes();
    if (categoryRows > 0) {
        // Sizes restored from stored data may be negative; a difference past
        // the qint64 range sticks at its end.
        qint64 remainder = 0;
        if (__builtin_sub_overflow(used, categorySum, &remainder))
            remainder = std::numeric_limits<qint64>::max();
        // The categories can add up to more than the used space: 500 used and a sum of 520 give
        // -20, shown as 0.
        remainder = std::max<qint64>(0, remainder);
        if (isComplete_) {
            rows_.append(Row{remainderId, QStringLiteral("System & other"),
                             QStringLiteral("The system, shared libraries and everything outside the folders above"),
                             QStringLiteral("internaldrive"), remainder, otherColor, fraction(remainder), false});
        } else {
            rows_.append(Row{remainderId, QStringLiteral("Not yet measured"),
                             QStringLiteral("Used space in folders that haven't been summed yet"),
                             QStringLiteral("internaldrive"), remainder, otherColor, fraction(remainder), true});
        }
    } else {
        // With no sizes at all there is nothing to subtract, so the whole used space is one row,
        // marked as measuring once a category is being walked.
        rows_.append(Row{remainderId, QStringLiteral("Used"), std::nullopt, QStringLiteral("internaldrive"), used,
                         otherColor, fraction(used), measuringCategory.has_value()});
    }
    rows_.append(Row{freeId, QStringLiteral("Free"), std::nullopt, QStringLiteral("checkmark.circle"),
                     diskSpace.freeBytes, freeColor, fraction(diskSpace.freeBytes), false});
}

QList<StorageComposition::Row> StorageComposition::categoryRows() const
{
    QList<Row> rows;
    for (const Row& row : rows_) {
        if (row.id != remainderId && row.id != freeId)
            rows.append(row);
    }
    // Works on the copy, so rows() keeps the category order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.bytes > b.bytes; });
    return rows;
}
