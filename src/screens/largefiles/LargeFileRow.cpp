/*
 * Builds the row's widgets once, without a file, and lets setInputs() fill and refresh them. The
 * optional `shown` ties the parts together: until the first setInputs() it is empty, and clicks,
 * double clicks and the menu do nothing. A click only reports through onToggle; `ticked` changes
 * when setInputs() next passes a new selection.
 */
#include "LargeFileRow.h"

#include "screens/common/FileIcons.h"
#include "screens/largefiles/LargeFilesRules.h"
#include "screens/common/ScreenParts.h"

#include "design/KVColor.h"
#include "design/KVElidedLabel.h"
#include "design/KVFont.h"
#include "design/KVNumericText.h"
#include "design/KVText.h"
#include "design/NativeCheckbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

LargeFileRow::LargeFileRow(DesktopActions desktop, std::optional<FilePath> home, QWidget* parent)
    : ClickableRow(nullptr, parent), desktop(std::move(desktop)), home(std::move(home))
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(12);

    // The checkbox reports the same toggle as a click on the row, so the owner handles one
    // callback for both.
    box = new NativeCheckbox(NativeCheckbox::State::off, QString(), [this] {
        if (onToggle && shown)
            onToggle(*shown);
    });
    icon = ScreenParts::iconLabel(QIcon(), 22);

    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    name = new KVElidedLabel(QString(), KVFont::body(), KVColor::textPrimary, Qt::ElideMiddle);
    subtitle = new KVElidedLabel(QString(), KVFont::caption(), KVColor::textTertiary, Qt::ElideMiddle);
    column->addWidget(name);
    column->addWidget(subtitle);

    size = new KVNumericText(QString(), KVFont::body(), KVColor::textPrimary);

    row->addWidget(box, 0, Qt::AlignVCenter);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    // The texts alone stretch: they take the spare width, which pushes the size to the right edge.
    row->addWidget(texts, 1);
    // Comes on top of the layout's spacing of 12, so texts and size stand 24 apart.
    row->addSpacing(12);
    row->addWidget(size, 0, Qt::AlignVCenter);
    setContent(content);

    onClick = [this] {
        if (onToggle && shown)
            onToggle(*shown);
    };
    onDoubleClick = [this] {
        // The constructor's parameter hides the member of the same name and has been moved from,
        // hence this->.
        if (shown)
            this->desktop.callOpen(shown->url);
    };
    setContextMenu([this](QMenu& menu) { buildMenu(menu); });
}

void LargeFileRow::setInputs(const LargeFile& file, bool isSelected, const QDateTime& now)
{
    // The screen passes every row on every report of a scan: an unchanged
    // row is left alone.
    const QString subtitleText = LargeFilesRules::rowSubtitle(file, now, home);
    // The subtitle is compared as text because it also depends on `now`: an unchanged file can
    // still need a new one.
    if (shown == file && ticked == isSelected && subtitle->text() == subtitleText)
        return;
    // Looks the icon up only for a new path, which must be decided before `shown` is overwritten
    // below.
    if (!shown || shown->url != file.url)
        icon->setPixmap(FileIcons::icon(file.url, FileIcons::Kind::file).pixmap(22, 22));
    shown = file;
    ticked = isSelected;
    box->setState(isSelected ? NativeCheckbox::State::on : NativeCheckbox::State::off);
    box->setLabel(file.name);
    name->setText(file.name);
    subtitle->setText(subtitleText);
    size->setText(LargeFilesRules::rowSizeText(file));
    size->setColor(isSelected ? KVColor::safe : KVColor::textPrimary);
    KVText::setPlainToolTip(this, file.url.toString());
    setAccessibleName(LargeFilesRules::rowAccessibilityLabel(file, now, home));
    setSelected(isSelected);
}

void LargeFileRow::buildMenu(QMenu& menu) const
{
    if (!shown)
        return;
    // Values only: the menu outlives the row when the list changes under it.
    const LargeFile file = *shown;
    const DesktopActions actions = desktop;
    // The callbacks as they stand when the menu is built; replacing them on the row later does not
    // reach this menu. Either may be empty, so each is tested before the call.
    const auto exclude = onExclude;
    const auto trash = onTrash;
    menu.addAction(QStringLiteral("Open"), [actions, file] { actions.callOpen(file.url); });
    menu.addAction(QStringLiteral("Show in Folder"), [actions, file] { actions.callReveal({file.url}); });
    menu.addAction(QStringLiteral("Copy Path"), [actions, file] { actions.callCopyPath(file.url); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Exclude from Future Scans"), [exclude, file] {
        if (exclude)
            exclude(file);
    });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Move to Trash\u2026"), [trash, file] {
        if (trash)
            trash(file);
    });
}
