// The screen pieces in their states, rendered into tests/screens/gallery/ for
// people to look at: clickable rows (rest, hovered, keyboard focus, selected),
// file icons without an icon theme, a state cross-fade half way.
#include "DesignTestSupport.h"
#include "Gallery.h"

#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVHoverAnimator.h"
#include "design/KVMotion.h"
#include "design/NativeCheckbox.h"
#include "design/KVText.h"
#include "screens/common/ClickableRow.h"
#include "screens/common/FileIcons.h"
#include "screens/common/StateCrossFade.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// Puts checkbox, icon, name and size side by side in a ClickableRow. `selected` sets three things
// that have to agree: the tick, the colour of the size and the row's own selected look.
ClickableRow* fileRow(const QString& name, const QString& size, bool selected)
{
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(16, 6, 16, 6);
    line->setSpacing(12);
    line->addWidget(new NativeCheckbox(selected ? NativeCheckbox::State::on : NativeCheckbox::State::off, name));
    auto* icon = new QLabel;
    icon->setPixmap(FileIcons::icon(FilePath(name.toUtf8()), FileIcons::Kind::file).pixmap(22, 22));
    line->addWidget(icon);
    // The stretch of 1 gives the name all spare width, which pushes the size to the right edge.
    line->addWidget(KVText::label(name, KVFont::body(), KVColor::textPrimary), 1);
    line->addWidget(KVText::label(size, KVFont::body(), selected ? KVColor::safe : KVColor::textSecondary));
    auto* row = new ClickableRow(content);
    row->setSelected(selected);
    return row;
}

QWidget* iconStrip()
{
    auto* strip = new QWidget;
    auto* line = new QHBoxLayout(strip);
    line->setSpacing(16);
    using Kind = FileIcons::Kind;
    for (const auto& [kind, size] :
         {std::pair{Kind::file, 18}, std::pair{Kind::folder, 22}, std::pair{Kind::app, 28}}) {
        auto* icon = new QLabel;
        icon->setPixmap(FileIcons::icon(FilePath("/home/ada/x"), kind).pixmap(size, size));
        line->addWidget(icon);
    }
    return strip;
}

} // namespace

class ScreensGalleryTest : public DesignTest {};

TEST_F(ScreensGalleryTest, RowsIconsAndCrossFade)
{
    // The icon theme is shared by the whole process, so its settings are kept here and put back at
    // the end.
    const QStringList savedPaths = QIcon::themeSearchPaths();
    const QString savedTheme = QIcon::themeName();
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName(QStringLiteral("none"));
    // Icons cached under the real theme would otherwise show up in the picture meant to have none.
    FileIcons::clearCache();

    Gallery gallery;
    const QSize rowSize(420, 0);
    auto* hovered = fileRow("Holiday 2023.mov", "24.1 GB", false);
    // Sets the hovered state directly, as no real pointer is over the row.
    hovered->hover()->setHovered(true);
    auto* focused = fileRow("Backup-2024-03.zip", "11.8 GB", false);
    gallery.row("Clickable row",
                {{"rest", fileRow("Holiday 2023.mov", "24.1 GB", false), rowSize}, {"hovered", hovered, rowSize}});
    // The fourth value names the widget that is to have the keyboard focus in the picture.
    gallery.row("", {{"selected", fileRow("Holiday 2023.mov", "24.1 GB", true), rowSize},
                     {"keyboard focus", focused, rowSize, focused}});
    gallery.row("File icons without an icon theme: file 18, folder 22, app 28", {{"", iconStrip(), {}}});

    auto* frame = new StateCrossFade;
    frame->setChild(KVText::label("Idle: nothing scanned yet", KVFont::title(), KVColor::textPrimary));
    frame->resize(420, 60);
    frame->show();
    // Turned on only after the first child is in place and shown, so that just the change to the
    // second one fades.
    KVMotion::setAnimationsEnabled(true);
    frame->setChild(KVText::label("Results: 12 items", KVFont::title(), KVColor::safe), KVMotion::state);
    gallery.row("State cross-fade at its start (old picture over the new state)", {{"", frame, QSize(420, 60)}});
    // Rendered right after the change, while the old picture still lies over the new state.
    const QImage image = gallery.render();
    KVMotion::setAnimationsEnabled(false);
    EXPECT_TRUE(isSaneRendering(image));
    Gallery::save(image, "screen-pieces");

    QIcon::setThemeSearchPaths(savedPaths);
    QIcon::setThemeName(savedTheme);
    // Cleared again, so that icons made without a theme do not reach later tests.
    FileIcons::clearCache();
}
