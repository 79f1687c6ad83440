#include "design/KVTheme.h"

#include "design/KVAccessibility.h"
#include "design/KVColor.h"
#include "design/KVFont.h"

#include <QApplication>
#include <QByteArray>
#include <QFontDatabase>
#include <QResource>
#include <QToolTip>

// Q_INIT_RESOURCE must be used outside any namespace; the fonts live in a
// static library, so their resources are registered explicitly.
static void initFontResources()
{
    Q_INIT_RESOURCE(kuvro_fonts);
}

namespace KVTheme {

namespace {

bool loadFonts()
{
    initFontResources();
    // Qt reads the desktop's fonts into its font database on first use, and a
    // face registered there later takes the place of one of the same family
    // and style registered earlier. Read first, the desktop's copies of these
    // families (Open Sans, Material Icons, which desktops often have, the
    // icon font as a compressed web font) give way to the embedded files,
    // and no font file is opened or decoded to draw Kuvro's text.
    (void)QFontDatabase::families();
    bool loaded = true;
    for (const char* file :
         {"OpenSans-Regular.ttf", "OpenSans-Semibold.ttf", "OpenSans-Bold.ttf", "MaterialIcons-Regular.ttf"}) {
        // Given by file name, Qt would read each font into memory twice (to
        // register it, then again for its engine); given as data over the
        // program's own (uncompressed) copy, neither.
        const QResource font(QStringLiteral(":/kuvro/fonts/") + QLatin1String(file));
        if (!font.isValid() || font.compressionAlgorithm() != QResource::NoCompression
            || QFontDatabase::addApplicationFontFromData(
                   QByteArray::fromRawData(reinterpret_cast<const char*>(font.data()), qsizetype(font.size())))
                   < 0)
            loaded = false;
    }
    return loaded;
}

} // namespace

QPalette palette()
{
    QPalette p;
    auto set = [&p](QPalette::ColorRole role, const QColor& color) {
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(group, role, color);
    };
    set(QPalette::Window, KVColor::background);
    set(QPalette::WindowText, KVColor::textPrimary);
    set(QPalette::Base, KVColor::surfaceRaised);
    set(QPalette::AlternateBase, KVColor::surface);
    set(QPalette::Text, KVColor::textPrimary);
    set(QPalette::PlaceholderText, KVColor::textTertiary);
    set(QPalette::Button, KVColor::surfaceRaised);
    set(QPalette::ButtonText, KVColor::textPrimary);
    set(QPalette::BrightText, KVColor::onAccent);
    set(QPalette::Highlight, KVColor::accent);
    set(QPalette::HighlightedText, KVColor::onAccent);
    set(QPalette::Link, KVColor::accent);
    set(QPalette::LinkVisited, KVColor::accent);
    set(QPalette::ToolTipBase, KVColor::surfaceRaised);
    set(QPalette::ToolTipText, KVColor::textPrimary);
    set(QPalette::Light, KVColor::surfaceHover);
    set(QPalette::Midlight, KVColor::surfaceRaised);
    set(QPalette::Mid, KVColor::surface);
    set(QPalette::Dark, KVColor::background);
    set(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::WindowText, KVColor::textTertiary);
    p.setColor(QPalette::Disabled, QPalette::Text, KVColor::textTertiary);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, KVColor::textTertiary);
    return p;
}

bool install()
{
    static const bool fontsLoaded = loadFonts();
    KVAccessibility::install();
    if (qApp) {
        QApplication::setPalette(palette());
        QApplication::setFont(KVFont::body());
        QToolTip::setPalette(palette());
        QToolTip::setFont(KVFont::caption());
    }
    return fontsLoaded;
}

} // namespace KVTheme
