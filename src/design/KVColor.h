#pragma once

#include <QColor>
#include <QStringView>

// The colour tokens: the only colours views use, besides clear, black for
// shadows and dimmers, and the opacities their own code applies at the point of
// use. Dark only: nothing switches tokens at run time.
//
// Every token is an sRGB colour built once (at compile time, except accentSoft,
// which is the accent at 0.12 and is built at start-up), so reading one costs
// nothing. Opacities are kept with 16-bit precision (0.08 stays 0.08).
//
// Usage: painter.fillRect(r, KVColor::surface);
//        KVColor::withOpacity(KVColor::accent, 0.28)  // an opacity a view applies
//        KVColor::named(category.colorToken())        // a colour a model names
namespace KVColor {

// An sRGB colour from 0-255 components and an opacity between 0 and 1.
constexpr QColor srgb(int red, int green, int blue, double opacity = 1.0)
{
    return QColor(QColor::Rgb, static_cast<ushort>(opacity * 0xffff + 0.5), static_cast<ushort>(red * 0x101),
                  static_cast<ushort>(green * 0x101), static_cast<ushort>(blue * 0x101));
}

// `color` with its opacity multiplied by `opacity` (0...1).
inline QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

// The colour `t` (0...1) of the way from `from` to `to`, mixed with
// premultiplied alpha so that a fade from clear shows no dark fringe. Used only
// for colours in flight between two states of an animation.
QColor mix(const QColor& from, const QColor& to, double t);

// Neutral surfaces, darkest first; they step up in brightness with elevation.
inline constexpr QColor background = srgb(22, 22, 24);
inline constexpr QColor surface = srgb(29, 29, 32);
inline constexpr QColor surfaceRaised = srgb(37, 37, 41);
inline constexpr QColor surfaceHover = srgb(43, 43, 48);

// Hairlines: white at a low opacity.
inline constexpr QColor border = srgb(255, 255, 255, 0.08);
inline constexpr QColor borderStrong = srgb(255, 255, 255, 0.14);

// Text levels.
inline constexpr QColor textPrimary = srgb(242, 242, 242);
inline constexpr QColor textSecondary = srgb(154, 154, 159);
inline constexpr QColor textTertiary = srgb(107, 107, 112);

// The accent, its pressed shade and its soft tint (the one derived token).
inline constexpr QColor accent = srgb(242, 107, 33);
inline constexpr QColor accentPressed = srgb(217, 94, 28);
inline const QColor accentSoft = withOpacity(accent, 0.12);

// Status tones and chart tints.
inline constexpr QColor safe = srgb(61, 214, 140);
inline constexpr QColor warning = srgb(245, 166, 35);
inline constexpr QColor danger = srgb(255, 91, 91);
inline constexpr QColor blue = srgb(91, 141, 239);
inline constexpr QColor purple = srgb(167, 139, 250);

// Storage categories. Some share a value with a tone above, but each is built
// from its own components, so changing a tone leaves them unchanged.
inline constexpr QColor categoryApplications = srgb(91, 141, 239);
inline constexpr QColor categoryDeveloper = srgb(242, 107, 33);
inline constexpr QColor categoryDocuments = srgb(167, 139, 250);
inline constexpr QColor categoryMedia = srgb(61, 214, 140);
inline constexpr QColor categoryDownloads = srgb(245, 166, 35);
inline constexpr QColor categoryOther = srgb(154, 154, 159);
inline constexpr QColor categoryCaches = srgb(199, 125, 255);

// The label of the primary button: plain white.
inline constexpr QColor onAccent = srgb(255, 255, 255);

// The tokens by name, for the tables outside the design library that name
// the colour a thing is drawn in (a cleanup category's tint, a storage
// category's colour): every token but the derived accentSoft. A token added
// above is added here too.
struct NamedColor {
    const char* name;
    QColor color;
};
inline constexpr NamedColor namedColors[] = {
    {"background", background},
    {"surface", surface},
    {"surfaceRaised", surfaceRaised},
    {"surfaceHover", surfaceHover},
    {"border", border},
    {"borderStrong", borderStrong},
    {"textPrimary", textPrimary},
    {"textSecondary", textSecondary},
    {"textTertiary", textTertiary},
    {"accent", accent},
    {"accentPressed", accentPressed},
    {"safe", safe},
    {"warning", warning},
    {"danger", danger},
    {"blue", blue},
    {"purple", purple},
    {"categoryApplications", categoryApplications},
    {"categoryDeveloper", categoryDeveloper},
    {"categoryDocuments", categoryDocuments},
    {"categoryMedia", categoryMedia},
    {"categoryDownloads", categoryDownloads},
    {"categoryOther", categoryOther},
    {"categoryCaches", categoryCaches},
    {"onAccent", onAccent},
};

// The token called `name` ("warning", "categoryMedia"), or an invalid
// colour when no token has that name.
QColor named(QStringView name);

} // namespace KVColor
