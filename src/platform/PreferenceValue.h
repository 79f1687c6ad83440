#pragma once

#include <QByteArray>
#include <QStringList>
#include <variant>

// One stored preference value with its type kept.
using PreferenceValue = std::variant<QByteArray, qint64, bool, QStringList>;
