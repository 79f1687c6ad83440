/*
 * Builds the shared font tokens, each through make(), so family, antialiasing and hinting are the
 * same for all of them.
 */
#include "design/KVFont.h"

namespace KVFont {

QString family()
{
    return QStringLiteral("Open Sans");
}

QFont make(int pixelSize, QFont::Weight weight)
{
    QFont font(family());
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    // Hints glyphs vertically only, leaving their horizontal metrics unrounded.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

const QFont& display()
{
    // Built on the first call and kept until exit, so the returned reference stays valid; copy it
    // to change a property.
    static const QFont font = make(32, QFont::Bold);
    return font;
}

const QFont& title()
{
    static const QFont font = make(20, QFont::DemiBold);
    return font;
}

const QFont& headline()
{
    static const QFont font = make(13, QFont::DemiBold);
    return font;
}

const QFont& body()
{
    static const QFont font = make(13, QFont::Normal);
    return font;
}

const QFont& caption()
{
    static const QFont font = make(11, QFont::Normal);
    return font;
}

const QFont& captionMedium()
{
    static const QFont font = make(11, QFont::DemiBold);
    return font;
}

} // namespace KVFont
