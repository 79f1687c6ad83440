#pragma once

#include "engine/models/CleanCategory.h"
#include "platform/FilePath.h"
#include "screens/cleanup/CleanupCategoryCard.h"

#include <QColor>
#include <QString>
#include <optional>

// What the scanning view shows of a scan report, as pure functions of the
// report and the content width.
namespace CleanupScanningRules {

// The "Checking" figure: the category being checked and its symbol.
struct Checking {
    QString value;
    QString symbol;
    friend bool operator==(const Checking&, const Checking&) = default;
};

// "Starting" without a fraction, else the whole percentage (clamped to 0...100).
QString percentText(std::optional<double> fraction);
// The bar's fraction: 0 without one.
double barFraction(std::optional<double> fraction);
// "Preparing…" without a path, else the path with the home folder as "~".
QString pathLine(const std::optional<FilePath>& path, const std::optional<FilePath>& home);
// The items found, as a plain number without grouping: "1234".
QString itemsFound(qsizetype count);
// "0 B" below 1 byte, else the formatted size.
QString potentialSpace(qint64 bytes);
// KVColor::textPrimary below 1 byte, else KVColor::safe.
QColor potentialSpaceTint(qint64 bytes);
// The running category's short title ("Installers", "Old Downloads", "Heavy
// Files", "Caches") and symbol; "Preparing" with the magnifying glass while
// no category runs.
Checking checking(std::optional<CleanCategory> current);
// Cards before the running category are done, its card is checking, later
// ones (and all while no category runs) are waiting.
CleanupCategoryCard::Status cardStatus(CleanCategory card, std::optional<CleanCategory> current);
// The running figures' column count: 1 when the width is 0 or less, else
// the whole part of width / 170 held to 1...3.
int figureColumns(double width);

} // namespace CleanupScanningRules
