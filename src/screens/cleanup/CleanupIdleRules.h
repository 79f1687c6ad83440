#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

class CleanupHistoryStore;

// What the idle view shows of the cleanup history, as pure functions.
namespace CleanupIdleRules {

// The stored figures the History section reads.
struct History {
    std::optional<QDateTime> lastScanDate;
    std::optional<qint64> lastCleanableBytes;
    std::optional<QDateTime> lastCleanDate;
    qint64 totalReclaimedBytes = 0;

    static History from(const CleanupHistoryStore& store);
    friend bool operator==(const History&, const History&) = default;
};

// One figure of the History section.
struct Metric {
    QString label;
    QString symbol;
    QString value;
    QColor tint;
    friend bool operator==(const Metric&, const Metric&) = default;
};

// No scan and no clean-up recorded (moves to the Trash from other screens
// alone do not count): the section shows its empty state.
bool showsEmptyState(const History& history);
// "Last scan", "Found last time", "Last cleaned", "Reclaimed in total", in
// this order, with ages against `now`.
std::vector<Metric> metrics(const History& history, const QDateTime& now);
// The metric grid's column count: columnCount({4, 2, 1}, width, 194), at least 1.
int metricColumns(double width);

} // namespace CleanupIdleRules
