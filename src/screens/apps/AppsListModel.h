#pragma once

#include "screens/common/KeyedRowsModel.h"
#include "screens/common/RowRoles.h"

#include "measurement/InstalledApp.h"

#include <QDateTime>

#include <optional>

// One line of the Apps list: the application.
struct AppsListRow {
    InstalledApp app;

    const FilePath& key() const { return app.url; }
    friend bool operator==(const AppsListRow&, const AppsListRow&) = default;
};

// The Apps list as a model: the applications the search and the order let
// through, in that order. Rows answer their name (display), the accessibility
// label and hint ("Shows details"), the full path (tooltip), and for the
// delegate the subtitle, the size text (empty while unmeasured) and the bar's
// fraction of the largest application.
class AppsListModel : public KeyedRowsModel<AppsListRow, FilePath> {
public:
    enum : int { subtitleRole = RowRoles::firstOwn, sizeTextRole, fractionRole };

    explicit AppsListModel(std::optional<FilePath> home, QObject* parent = nullptr);

    // The shown applications (a path listed twice gets one row) and what
    // every row depends on: the largest size, whether any application has a
    // last-opened date, the time ages are told against (a time within the
    // same minute as the last changes nothing).
    void setApps(const QList<InstalledApp>& shown, qint64 largestBytes, bool showsLastOpened, const QDateTime& now);

    const InstalledApp& appAt(int row) const { return rowAt(row).app; }

protected:
    QVariant rowData(const AppsListRow& row, int role) const override;

private:
    std::optional<FilePath> home;
    qint64 largest = 0;
    bool lastOpened = false;
    QDateTime now;
};
