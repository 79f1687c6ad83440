#pragma once

#include "screens/common/IndexedRowsModel.h"
#include "screens/common/RowRoles.h"

#include "measurement/InstalledApp.h"

#include <QDateTime>

#include <optional>

// The Apps list as a model: the store's applications at the positions the
// search and the order let through, in that order. Rows answer their name
// (display), the accessibility label and hint ("Shows details"), the full
// path (tooltip), and for the delegate the subtitle, the size text (empty
// while unmeasured) and the bar's fraction of the largest application. A
// sort or a search is a new choice of positions in the same applications:
// nothing is copied.
class AppsListModel : public IndexedRowsModel<InstalledApp, FilePath> {
public:
    enum : int { subtitleRole = RowRoles::firstOwn, sizeTextRole, fractionRole };

    explicit AppsListModel(std::optional<FilePath> home, QObject* parent = nullptr);

    // The applications and the positions shown, in order (a path listed
    // twice gets one row), and what every row depends on: the largest size,
    // whether any application has a last-opened date, the time ages are told
    // against (a time within the same minute as the last changes nothing).
    void setApps(const QList<InstalledApp>& apps, const QList<qsizetype>& shown, qint64 largestBytes,
                 bool showsLastOpened, const QDateTime& now);

    const InstalledApp& appAt(int row) const { return itemAt(row); }

protected:
    const FilePath& keyOf(const InstalledApp& app) const override { return app.id_; }
    QVariant itemData(const InstalledApp& app, int role) const override;

private:
    std::optional<FilePath> home;
    qint64 largest = 0;
    bool lastOpened = false;
    QDateTime now;
};
