/*
 * Builds one application's row out of widgets and updates it in place. The constructor lays out
 * empty parts, and setInputs() fills them and records the application in `shown`. Clicks and the
 * context menu act on `shown`, so until the first setInputs() they do nothing.
 */
#include "InstalledAppRow.h"

#include "screens/common/FileIcons.h"
#include "screens/apps/AppsRules.h"
#include "screens/common/ScreenParts.h"

#include "design/KVAccessibility.h"
#include "design/KVColor.h"
#include "design/KVElidedLabel.h"
#include "design/KVFont.h"
#include "design/KVNumericText.h"
#include "design/KVProgressBar.h"
#include "design/KVText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

// The parameters have the same names as the members and are moved from here. Inside this body
// `desktop` and `home` mean the emptied parameters; the other methods see the members.
InstalledAppRow::InstalledAppRow(DesktopActions desktop, std::optional<FilePath> home, QWidget* parent)
    : ClickableRow(nullptr, parent), desktop(std::move(desktop)), home(std::move(home))
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);

    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    name = new KVElidedLabel(QString(), KVFont::body(), KVColor::textPrimary);
    subtitle = new KVElidedLabel(QString(), KVFont::caption(), KVColor::textTertiary, Qt::ElideMiddle);
    texts->addWidget(name);
    texts->addWidget(subtitle);
    measuring = new KVElidedLabel(QStringLiteral("Measuring\u2026"), KVFont::caption(), KVColor::textTertiary);
    size = new KVNumericText(QString(), KVFont::body(), KVColor::textPrimary);
    QLabel* chevron = KVText::symbol(QStringLiteral("chevron.right"), KVFont::captionMedium().pixelSize(),
                                     KVColor::textTertiary);

    icon = ScreenParts::iconLabel(QIcon(), 28);
    line->addWidget(icon, 0, Qt::AlignVCenter);
    // The stretch gives the texts all the spare width, which keeps the size and the chevron at the
    // right edge.
    line->addLayout(texts, 1);
    line->addSpacing(12);
    // The two labels share one place: setInputs() shows "Measuring…" or the size, never both.
    line->addWidget(measuring, 0, Qt::AlignVCenter);
    line->addWidget(size, 0, Qt::AlignVCenter);
    line->addWidget(chevron, 0, Qt::AlignVCenter);
    column->addLayout(line);

    sizeBar = new KVProgressBar(0, KVColor::categoryApplications);
    auto* barLine = new QHBoxLayout;
    // The indent is the icon's 28 plus the spacing of 12, so the bar starts under the name.
    barLine->setContentsMargins(40, 0, 0, 0);
    barLine->addWidget(sizeBar);
    column->addLayout(barLine);
    setContent(content);

    // onSelect is read at the time of the click, so the owner may set it after construction or
    // leave it empty.
    onClick = [this] {
        if (onSelect && shown)
            onSelect(*shown);
    };
    setContextMenu([this](QMenu& menu) { buildMenu(menu); });
    setAccessibleDescription(QStringLiteral("Shows details"));
}

void InstalledAppRow::setInputs(const InstalledApp& app, qint64 largestBytes, bool showsLastOpened,
                                const QDateTime& now)
{
    // The screen passes every row whenever a size arrives: an unchanged row
    // is left alone.
    const QString subtitleText = AppsRules::rowSubtitle(app, showsLastOpened, now, home);
    const double fraction = AppsRules::barFraction(app, largestBytes);
    // Comparing the application alone is not enough. The subtitle also depends on `now` and
    // showsLastOpened, and the fraction on the largest size: if the largest grows from 2 GB to 4
    // GB, a 1 GB application is itself unchanged but its bar has to be redrawn.
    if (shown == app && subtitle->text() == subtitleText && sizeBar->fraction() == fraction)
        return;
    // Has to run before `shown` is replaced, as it compares the old location with the new one. The
    // icon is then fetched only when the row changes application, not for each new size.
    if (!shown || shown->url != app.url)
        icon->setPixmap(FileIcons::icon(app.url, FileIcons::Kind::app).pixmap(28, 28));
    shown = app;
    name->setText(app.name);
    subtitle->setText(subtitleText);
    measuring->setVisible(!app.sizeBytes);
    size->setVisible(app.sizeBytes.has_value());
    size->setText(app.sizeBytes ? AppsRules::sizeText(app) : QString());
    sizeBar->setFraction(fraction);
    KVText::setPlainToolTip(this, app.url.toString());
    setAccessibleName(AppsRules::rowAccessibilityLabel(app, showsLastOpened, now, home));
}

// Fills the menu from copies of the application, the actions and both callbacks, so no entry
// refers to the row. The callbacks are tested when an entry is chosen, since the owner may have
// left them unset.
void InstalledAppRow::buildMenu(QMenu& menu) const
{
    if (!shown)
        return;
    // Values only: the menu outlives the row when the list changes under it.
    const InstalledApp app = *shown;
    const DesktopActions actions = desktop;
    const auto select = onSelect;
    const auto uninstall = onUninstall;
    menu.addAction(QStringLiteral("Open"), [actions, app] { actions.callOpen(app.url); });
    menu.addAction(QStringLiteral("Show in Folder"), [actions, app] { actions.callReveal({app.url}); });
    menu.addAction(QStringLiteral("Copy Path"), [actions, app] { actions.callCopyPath(app.url); });
    menu.addAction(QStringLiteral("Get Info"), [select, app] {
        if (select)
            select(app);
    });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Move to Trash\u2026"), [uninstall, app] {
        if (uninstall)
            uninstall(app);
    });
}
