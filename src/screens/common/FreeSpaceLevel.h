#pragma once

#include "design/KVStatusPill.h"

#include <QColor>
#include <QString>

// How full the disk is, as the Overview and the Storage screen say it: a
// one-line verdict and the tone its figures are tinted with. With r = free /
// total: a total below 1 byte is unavailable (danger); r below 0.1 almost
// full (danger); r from 0.1 up to and including 0.3 running low (warning);
// r above 0.3 plenty (safe).
struct FreeSpaceLevel {
    enum class Kind { unavailable, almostFull, runningLow, plenty };

    Kind kind;
    QString verdict;
    KVStatusPill::Tone tone;

    // The tone's colour: KVColor::danger, KVColor::warning or KVColor::safe.
    QColor tint() const { return KVStatusPill::color(tone); }

    static FreeSpaceLevel of(qint64 freeBytes, qint64 totalBytes);

    friend bool operator==(const FreeSpaceLevel&, const FreeSpaceLevel&) = default;
};
