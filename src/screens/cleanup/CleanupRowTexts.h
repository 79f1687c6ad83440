#pragma once

#include "engine/models/CleanCategory.h"
#include "engine/models/CleanItem.h"
#include "platform/FilePath.h"

#include <QColor>
#include <QString>

#include <optional>

// The texts and colours of the rows of the cleanup results: a category's
// header and a found item.
namespace CleanupRowTexts {

// "Old Downloads · 3 downloads": the title, the number of all items and the
// noun (singular for exactly one).
QString titleLine(CleanCategory category, qsizetype count);
// The category's checkbox: unchecked with nothing selected, checked with
// everything (and at least one item), partly checked between.
Qt::CheckState checkState(qsizetype selected, qsizetype count);
// The selection's size while something is selected, else the total.
QString categorySizeText(qsizetype selected, qint64 selectedBytes, qint64 totalBytes);
QColor categorySizeColor(qsizetype selected);
// What a screen reader reads for a category's header: the title line and
// the size shown, joined by ", " ("Old Downloads · 3 downloads, 1.2 GB"); the
// rule line is read after it, as the header's description.
QString categoryAccessibleText(CleanCategory category, qsizetype count, const QString& sizeText);

// "~/Downloads · Modified Mar 4, 2025 · Not opened in 45 days"; without a
// modification date, folder and reason only.
QString detailLine(const CleanItem& item, const std::optional<FilePath>& home);
// The item's name, size and detail line, joined by ", ".
QString itemAccessibleText(const CleanItem& item, const QString& detail);
QColor itemSizeColor(bool selected);

} // namespace CleanupRowTexts
