#pragma once

#include "measurement/InstalledApp.h"

#include <QList>
#include <optional>
#include <stop_token>

// Lists the installed applications and measures one on request. Both calls
// are synchronous, hold no state and may run on any thread.
class InstalledAppsServiceProtocol {
public:
    virtual ~InstalledAppsServiceProtocol() = default;

    // The application bundles, sorted by name, sizes absent; absent when a
    // stop was requested before the listing ended (it is looked at between
    // entries). Never fails otherwise.
    virtual std::optional<QList<InstalledApp>> discover(std::stop_token stop) const = 0;
    // The bundle's allocated size in bytes; absent when a stop was requested
    // before the walk ended.
    virtual std::optional<qint64> measureSize(const InstalledApp& app, std::stop_token stop) const = 0;
};
