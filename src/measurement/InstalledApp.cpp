/*
 * Hashes the same fields equality compares; an absent field hashes like an empty string or -1.
 */
#include "InstalledApp.h"

size_t qHash(const InstalledApp& app, size_t seed) noexcept
{
    return qHashMulti(seed, app.id_, app.name, app.bundleIdentifier.value_or(QString()),
                      app.version.value_or(QString()), app.sizeBytes.value_or(-1),
                      app.lastOpenedAt ? app.lastOpenedAt->toMSecsSinceEpoch() : -1);
}
