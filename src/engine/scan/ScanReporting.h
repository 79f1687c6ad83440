#pragma once

#include "engine/models/CleanCategory.h"
#include "engine/models/ScanProgress.h"

#include <QString>

// The texts and reports of a running scan.
namespace ScanReporting {

// A rule reports its walk at most this often (monotonic nanoseconds).
inline constexpr qint64 reportIntervalNanoseconds = 80'000'000;

// "Getting your computer on the scale…": the report before the first rule.
QString warmUpMessage();
// What a rule is about to do: "Looking for old installers…", "Checking Downloads…",
// "Finding heavy files…", "Checking safe caches…".
QString startMessage(CleanCategory category);
// "Checking " + the category's title + "…": the report while a rule walks.
QString checkingMessage(CleanCategory category);
// "Checked " + the category's title + "…": the report after a rule.
QString checkedMessage(CleanCategory category);
// "Found 1 heavy file…", "Found 12 old downloads…" (heavy files, old
// downloads and old installers).
QString foundMessage(CleanCategory category, qsizetype count);

// A rule's report: its category, the items and bytes found so far, no fraction.
ScanProgress ruleReport(const QString& message, CleanCategory category, qsizetype itemCount, qint64 bytes,
                        std::optional<FilePath> currentPath = std::nullopt);

}
