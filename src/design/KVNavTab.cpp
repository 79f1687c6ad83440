#include "design/KVNavTab.h"

std::optional<KVNavTab> KVNavTab::fromRawValue(const QString& rawValue)
{
    for (KVNavTab tab : allCases())
        if (tab.rawValue() == rawValue)
            return tab;
    return std::nullopt;
}

const std::array<KVNavTab, 5>& KVNavTab::allCases()
{
    static const std::array<KVNavTab, 5> tabs{overview, storage, cleanup, largeFiles, apps};
    return tabs;
}

QString KVNavTab::rawValue() const
{
    switch (value) {
    case overview:
        return QStringLiteral("Overview");
    case storage:
        return QStringLiteral("Storage");
    case cleanup:
        return QStringLiteral("Cleanup");
    case largeFiles:
        return QStringLiteral("Large Files");
    case apps:
        return QStringLiteral("Apps");
    }
    return QString();
}

QString KVNavTab::systemImage() const
{
    switch (value) {
    case overview:
        return QStringLiteral("square.grid.2x2");
    case storage:
        return QStringLiteral("internaldrive");
    case cleanup:
        return QStringLiteral("sparkles");
    case largeFiles:
        return QStringLiteral("doc.zipper");
    case apps:
        return QStringLiteral("app");
    }
    return QString();
}

QString KVNavTab::subtitle() const
{
    switch (value) {
    case overview:
        return QStringLiteral("Storage, live system metrics and cleanup potential");
    case storage:
        return QStringLiteral("Where your disk space goes, by category");
    case cleanup:
        return QStringLiteral("Scan for files that are safe to remove");
    case largeFiles:
        return QStringLiteral("Files of 100 MB or more in your home folders");
    case apps:
        return QStringLiteral("Installed applications and their sizes");
    }
    return QString();
}
