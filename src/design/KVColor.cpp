/*
 * Blends two colours for animation frames and looks colour tokens up by name in the header's
 * table.
 */
#include "design/KVColor.h"

#include <QLatin1String>

#include <algorithm>

namespace KVColor {

QColor mix(const QColor& from, const QColor& to, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    if (t == 0.0)
        return from;
    if (t == 1.0)
        return to;
    const double a1 = from.alphaF();
    const double a2 = to.alphaF();
    const double alpha = a1 + (a2 - a1) * t;
    // Here t lies strictly between 0 and 1, so zero alpha means both ends are clear; returning now
    // keeps channel() from dividing by zero.
    if (alpha <= 0.0)
        return QColor(0, 0, 0, 0);
    auto channel = [&](double c1, double c2) {
        // From clear to opaque red at t 0.5, premultiplied red and alpha are both 0.5, so the
        // result is full red at half opacity.
        const double premultiplied = c1 * a1 + (c2 * a2 - c1 * a1) * t;
        return std::clamp(premultiplied / alpha, 0.0, 1.0);
    };
    QColor result;
    result.setRgbF(static_cast<float>(channel(from.redF(), to.redF())),
                   static_cast<float>(channel(from.greenF(), to.greenF())),
                   static_cast<float>(channel(from.blueF(), to.blueF())), static_cast<float>(alpha));
    return result;
}

QColor named(QStringView name)
{
    for (const NamedColor& token : namedColors) {
        if (name == QLatin1String(token.name))
            return token.color;
    }
    return QColor();
}

} // namespace KVColor
