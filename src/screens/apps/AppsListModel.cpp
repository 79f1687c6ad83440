/*
 * Answers the Apps list's roles from the store's applications and from a few values all rows
 * share: the largest size, whether dates are shown, and the current time. setApps replaces both
 * kinds and announces a change of every row only when a shared value differs.
 */
#include "screens/apps/AppsListModel.h"

#include "screens/apps/AppsRules.h"

AppsListModel::AppsListModel(std::optional<FilePath> homeFolder, QObject* parent)
    : IndexedRowsModel(parent), home(std::move(homeFolder))
{
}

void AppsListModel::setApps(const QList<InstalledApp>& apps, const QList<qsizetype>& shown, qint64 largestBytes,
                            bool showsLastOpened, const QDateTime& time)
{
    setItems(apps, shown);
    // The first call finds `now` invalid, so it always stores the time. 10:00:10 followed by
    // 10:00:50 counts as the same minute; a clock set back gives a negative distance and does not.
    const bool sameMinute =
        now.isValid() && time.isValid() && now.secsTo(time) >= 0 && now.secsTo(time) < 60 && now.date() == time.date();
    if (largestBytes == largest && showsLastOpened == lastOpened && sameMinute)
        return;
    largest = largestBytes;
    lastOpened = showsLastOpened;
    // The kept time does not creep forward with each call, so frequent small steps still add up to
    // 60 seconds and refresh the ages.
    if (!sameMinute)
        now = time;
    allRowsChanged();
}

QVariant AppsListModel::itemData(const InstalledApp& app, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return app.name;
    case Qt::AccessibleTextRole:
        return AppsRules::rowAccessibilityLabel(app, lastOpened, now, home);
    case Qt::AccessibleDescriptionRole:
        return QStringLiteral("Shows details");
    case Qt::ToolTipRole:
        return app.id_.toString();
    case subtitleRole:
        return AppsRules::rowSubtitle(app, lastOpened, now, home);
    case sizeTextRole:
        return app.sizeBytes ? AppsRules::sizeText(app) : QString();
    case fractionRole:
        return AppsRules::barFraction(app, largest);
    default:
        return {};
    }
}
