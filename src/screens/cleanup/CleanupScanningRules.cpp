/*
 * Turns the optional values of a scan report into the texts, colours and card states the scanning
 * view draws, with a fallback for each absent value. The functions keep no state, so the view can
 * call them on an old and a new report and compare the answers.
 */
#include "CleanupScanningRules.h"

#include "design/KVColor.h"
#include "engine/util/ByteFormatter.h"
#include "engine/util/PathFormatter.h"
#include "screens/common/ColumnGrid.h"

namespace CleanupScanningRules {

QString percentText(std::optional<double> fraction)
{
    return fraction ? ByteFormatter::percent(*fraction) : QStringLiteral("Starting");
}

double barFraction(std::optional<double> fraction)
{
    return fraction.value_or(0.0);
}

QString pathLine(const std::optional<FilePath>& path, const std::optional<FilePath>& home)
{
    return path ? PathFormatter::abbreviated(*path, home) : QStringLiteral("Preparing…");
}

QString itemsFound(qsizetype count)
{
    return QString::number(count);
}

QString potentialSpace(qint64 bytes)
{
    // A negative count also ends here and never reaches the formatter.
    return bytes < 1 ? QStringLiteral("0 B") : ByteFormatter::format(bytes);
}

QColor potentialSpaceTint(qint64 bytes)
{
    return bytes < 1 ? KVColor::textPrimary : KVColor::safe;
}

Checking checking(std::optional<CleanCategory> current)
{
    if (!current)
        return {QStringLiteral("Preparing"), QStringLiteral("magnifyingglass")};
    return {current->shortTitle(), current->iconName()};
}

CleanupCategoryCard::Status cardStatus(CleanCategory card, std::optional<CleanCategory> current)
{
    using Status = CleanupCategoryCard::Status;
    if (!current)
        return Status::waiting;
    // Relies on sortOrder() matching the order in which the categories are scanned: while the one
    // of order 2 runs, 0 and 1 are done and 3 waits.
    if (card.sortOrder() < current->sortOrder())
        return Status::done;
    return card == *current ? Status::checking : Status::waiting;
}

int figureColumns(double width)
{
    // A width of 400 gives 2 columns; 700 would give 4 and is held to 3.
    return ColumnGrid::columnsFor(width, 170, 3);
}

} // namespace CleanupScanningRules
