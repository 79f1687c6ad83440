#pragma once

#include <QByteArray>
#include <cstdlib>

// The kuvro program a launch benchmark starts: $KUVRO_PROGRAM when set, else
// the one this build made (KUVRO_PROGRAM, defined for those benchmarks).
inline QByteArray kuvroProgramPath()
{
    const char* given = std::getenv("KUVRO_PROGRAM");
    return given ? QByteArray(given) : QByteArray(KUVRO_PROGRAM);
}
