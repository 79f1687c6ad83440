#include "ItemIds.h"

#include <QRandomGenerator64>
#include <array>

namespace ItemIds {

namespace {
QRandomGenerator64 seededGenerator()
{
    std::array<quint32, 8> seed{};
    QRandomGenerator::system()->fillRange(seed.data(), seed.size());
    return QRandomGenerator64(seed.data(), qsizetype(seed.size()));
}
}

QUuid next()
{
    thread_local QRandomGenerator64 generator = seededGenerator();
    const quint64 high = generator.generate();
    const quint64 low = generator.generate();
    // Version 4 in the top four bits of the third field; variant 10 in the
    // top two bits of the fourth.
    return QUuid(uint(high >> 32), ushort(high >> 16), ushort((high & 0x0fff) | 0x4000),
                 uchar(((low >> 56) & 0x3f) | 0x80), uchar(low >> 48), uchar(low >> 40), uchar(low >> 32),
                 uchar(low >> 24), uchar(low >> 16), uchar(low >> 8), uchar(low));
}

}
