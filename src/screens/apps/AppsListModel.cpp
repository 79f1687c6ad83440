#include "screens/apps/AppsListModel.h"

#include "screens/apps/AppsRules.h"

#include <QSet>

AppsListModel::AppsListModel(std::optional<FilePath> home, QObject* parent)
    : KeyedRowsModel(parent), home(std::move(home))
{
}

void AppsListModel::setApps(const QList<InstalledApp>& shown, qint64 largestBytes, bool showsLastOpened,
                            const QDateTime& time)
{
    QList<AppsListRow> next;
    next.reserve(shown.size());
    QSet<FilePath> seen;
    for (const InstalledApp& app : shown) {
        if (seen.contains(app.url))
            continue;
        seen.insert(app.url);
        next.append(AppsListRow{app});
    }
    setRows(std::move(next));
    const bool sameMinute = now.isValid() && time.isValid() && now.secsTo(time) >= 0 && now.secsTo(time) < 60
                            && now.date() == time.date();
    if (largestBytes == largest && showsLastOpened == lastOpened && sameMinute)
        return;
    largest = largestBytes;
    lastOpened = showsLastOpened;
    if (!sameMinute)
        now = time;
    allRowsChanged();
}

QVariant AppsListModel::rowData(const AppsListRow& row, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return row.app.name;
    case Qt::AccessibleTextRole:
        return AppsRules::rowAccessibilityLabel(row.app, lastOpened, now, home);
    case Qt::AccessibleDescriptionRole:
        return QStringLiteral("Shows details");
    case Qt::ToolTipRole:
        return row.app.url.toString();
    case subtitleRole:
        return AppsRules::rowSubtitle(row.app, lastOpened, now, home);
    case sizeTextRole:
        return row.app.sizeBytes ? AppsRules::sizeText(row.app) : QString();
    case fractionRole:
        return AppsRules::barFraction(row.app, largest);
    default:
        return {};
    }
}
