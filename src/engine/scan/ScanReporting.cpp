/*
 * Builds the status texts and the rule report that a running scan hands to its progress callback,
 * keeping no state between calls.
 */
#include "ScanReporting.h"

namespace ScanReporting {

QString warmUpMessage()
{
    return QStringLiteral("Getting your computer on the scale…");
}

QString startMessage(CleanCategory category)
{
    return category.scanStartText();
}

QString checkingMessage(CleanCategory category)
{
    return QStringLiteral("Checking ") + category.rawValue() + QStringLiteral("…");
}

QString checkedMessage(CleanCategory category)
{
    return QStringLiteral("Checked ") + category.rawValue() + QStringLiteral("…");
}

QString foundMessage(CleanCategory category, qsizetype count)
{
    return QStringLiteral("Found ") + QString::number(count) + u' ' + category.foundNoun(count) + QStringLiteral("…");
}

ScanProgress ruleReport(const QString& message, CleanCategory category, qsizetype itemCount, qint64 bytes,
                        std::optional<FilePath> currentPath)
{
    // The fraction stays empty because a rule knows only its own work; ScanService::scan fills it
    // in and adds the totals of earlier rules when it forwards the report.
    return ScanProgress{message, category, itemCount, bytes, std::nullopt, std::move(currentPath)};
}

}
