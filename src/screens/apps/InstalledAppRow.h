#pragma once

#include "screens/common/ClickableRow.h"
#include "screens/common/DesktopActions.h"

#include "measurement/InstalledApp.h"

#include <QDateTime>
#include <QMenu>

#include <functional>
#include <optional>

class KVElidedLabel;
class KVNumericText;
class KVProgressBar;
class QLabel;

// One line of the Apps screen's list: the application's icon, its name over
// its version, last use and folder, its size (or "Measuring…") and a chevron,
// and under them a bar of its size against the largest application's. A
// click opens its details; the context menu opens, shows in its folder,
// copies the path of, shows details of or asks to move the application to the
// Trash. setInputs() updates it in place as sizes arrive.
class InstalledAppRow : public ClickableRow {
    Q_OBJECT

public:
    InstalledAppRow(DesktopActions desktop, std::optional<FilePath> home, QWidget* parent = nullptr);

    void setInputs(const InstalledApp& app, qint64 largestBytes, bool showsLastOpened, const QDateTime& now);

    const InstalledApp& app() const { return *shown; }

    // Each is called with the application the row showed when the user acted.
    std::function<void(const InstalledApp&)> onSelect;
    std::function<void(const InstalledApp&)> onUninstall;

    // The parts, for tests.
    KVElidedLabel* nameLabel() const { return name; }
    KVElidedLabel* subtitleLabel() const { return subtitle; }
    KVElidedLabel* measuringLabel() const { return measuring; }
    KVNumericText* sizeText() const { return size; }
    KVProgressBar* bar() const { return sizeBar; }

private:
    void buildMenu(QMenu& menu) const;

    DesktopActions desktop;
    std::optional<FilePath> home;
    std::optional<InstalledApp> shown;
    QLabel* icon;
    KVElidedLabel* name;
    KVElidedLabel* subtitle;
    KVElidedLabel* measuring;
    KVNumericText* size;
    KVProgressBar* sizeBar;
};
