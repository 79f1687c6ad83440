#include "ScanReporting.h"

namespace ScanReporting {

QString warmUpMessage()
{
    return QStringLiteral("Getting your computer on the scale…");
}

QString startMessage(CleanCategory category)
{
    switch (category.value()) {
    case CleanCategory::oldInstallers: return QStringLiteral("Looking for old installers…");
    case CleanCategory::oldDownloads: return QStringLiteral("Checking Downloads…");
    case CleanCategory::heavyFiles: return QStringLiteral("Finding heavy files…");
    case CleanCategory::safeCache: return QStringLiteral("Checking safe caches…");
    }
    return {};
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
    QString noun;
    switch (category.value()) {
    case CleanCategory::oldInstallers: noun = QStringLiteral("old installer"); break;
    case CleanCategory::oldDownloads: noun = QStringLiteral("old download"); break;
    case CleanCategory::heavyFiles: noun = QStringLiteral("heavy file"); break;
    case CleanCategory::safeCache: noun = QStringLiteral("cache folder"); break;
    }
    return QStringLiteral("Found ") + QString::number(count) + u' ' + noun + (count == 1 ? QString() : QStringLiteral("s"))
        + QStringLiteral("…");
}

ScanProgress ruleReport(const QString& message, CleanCategory category, qsizetype itemCount, qint64 bytes,
                        std::optional<FilePath> currentPath)
{
    return ScanProgress{message, category, itemCount, bytes, std::nullopt, std::move(currentPath)};
}

}
