/*
 * Turns symbol names into single characters of an icon font and makes that font at a matching
 * size. One constant table feeds everything: glyph() searches a hash built from it, while names()
 * walks the table itself, because a hash would lose the order. Text from glyph() has to be drawn
 * in the font from font(), since another font need not have these symbols at the same code points.
 */
#include "design/KVSymbol.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace KVSymbol {

namespace {

// Symbol name -> Material Icons code point.
constexpr std::array<std::pair<const char*, char16_t>, 34> table{{
    {"info.circle", 0xe88f},                       // info_outline
    {"checkmark.circle", 0xe92d},                  // check_circle_outline
    {"exclamationmark.triangle", 0xf083},          // warning_amber
    {"xmark.octagon", 0xe99a},                     // dangerous
    {"magnifyingglass", 0xe8b6},                   // search
    {"xmark.circle.fill", 0xe5c9},                 // cancel
    {"square.grid.2x2", 0xe9b0},                   // grid_view
    {"internaldrive", 0xe1db},                     // storage
    {"internaldrive.fill", 0xe1c2},                // sd_storage
    {"sparkles", 0xe65f},                          // auto_awesome
    {"doc.zipper", 0xeb2c},                        // folder_zip
    {"app", 0xe5c3},                               // apps
    {"trash", 0xe92e},                             // delete_outline
    {"shippingbox.fill", 0xe1a1},                  // inventory_2
    {"arrow.down.circle.fill", 0xf000},            // download_for_offline
    {"arrow.down.circle", 0xf181},                 // arrow_circle_down
    {"scalemass.fill", 0xeb5f},                    // scale
    {"doc", 0xe873},                               // description
    {"photo.on.rectangle", 0xe413},                // photo_library
    {"hammer", 0xe869},                            // build
    {"clock", 0xe8b5},                             // schedule
    {"chevron.right", 0xe5cc},                     // chevron_right
    {"memorychip", 0xe322},                        // memory
    {"cpu", 0xe30d},                               // developer_board
    {"arrow.up.arrow.down", 0xe8d5},               // swap_vert
    {"externaldrive", 0xe875},                     // dns
    {"chart.xyaxis.line", 0xe6e1},                 // show_chart
    {"folder", 0xe2c8},                            // folder_open
    {"line.3.horizontal.decrease.circle", 0xe152}, // filter_list
    {"arrow.up.right", 0xf1e1},                    // north_east
    {"gearshape", 0xe8b8},                         // settings
    {"hand.raised", 0xe764},                       // back_hand
    {"lock", 0xe899},                              // lock_outline
    {"textformat", 0xe165},                        // text_format
}};

// Built on the first call and kept for the rest of the run. If two table rows shared a name, the
// later one would win here while names() would list both, so names must stay distinct.
const QHash<QString, QChar>& lookup()
{
    static const QHash<QString, QChar> map = [] {
        QHash<QString, QChar> m;
        for (const auto& [name, codePoint] : table)
            m.insert(QString::fromLatin1(name), QChar(codePoint));
        return m;
    }();
    return map;
}

} // namespace

QString glyph(const QString& name)
{
    // The match is exact, case included: "Doc" does not find "doc".
    const auto it = lookup().constFind(name);
    return it == lookup().constEnd() ? QString() : QString(*it);
}

QStringList names()
{
    QStringList list;
    for (const auto& entry : table)
        list << QString::fromLatin1(entry.first);
    return list;
}

QString family()
{
    // This has to equal the family name inside the font file that KVTheme registers, otherwise Qt
    // substitutes another font.
    return QStringLiteral("Material Icons");
}

QFont font(double size)
{
    QFont font(family());
    // Rounded to whole pixels: size 20 gives 24, size 11 gives 13.2 and so 13. Qt refuses a pixel
    // size of 0, hence the floor: 0.4 gives 0.48, which rounds to 0 and becomes 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size * 24.0 / 20.0))));
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace KVSymbol
