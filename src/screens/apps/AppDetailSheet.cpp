#include "AppDetailSheet.h"

#include "screens/common/FileIcons.h"
#include "screens/apps/AppsRules.h"
#include "screens/common/ScreenParts.h"
#include "screens/apps/SelectableValueLabel.h"

#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVPanel.h"
#include "design/KVRowDivider.h"
#include "design/KVSheetActions.h"
#include "design/KVText.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AppDetailSheet::AppDetailSheet(const InstalledApp& app, DesktopActions desktop, std::optional<FilePath> home,
                               std::function<void()> onClose, std::function<void()> onUninstall, QWidget* parent)
    : KVSheetCard(sheetWidth, nullptr, parent), shown(app), desktop(std::move(desktop))
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    name = KVText::label(app.name, KVFont::title(), KVColor::textPrimary);
    size = KVText::label(AppsRules::sizeText(app), KVFont::body(), KVColor::textSecondary);
    titles->addWidget(name);
    titles->addWidget(size);
    header->addWidget(ScreenParts::iconLabel(FileIcons::icon(app.url, FileIcons::Kind::app), 48), 0, Qt::AlignVCenter);
    header->addLayout(titles, 1);
    column->addLayout(header);

    column->addWidget(new KVPanel(false, 12, buildFacts(home)));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    uninstall = ScreenParts::secondaryButton(QStringLiteral("Move to Trash\u2026"));
    showInFolder = ScreenParts::secondaryButton(QStringLiteral("Show in Folder"));
    open = ScreenParts::secondaryButton(QStringLiteral("Open"));
    done = ScreenParts::secondaryButton(QStringLiteral("Done"));
    KVSheetActions::setCancelButton(done);
    buttons->addWidget(uninstall);
    buttons->addStretch(1);
    buttons->addWidget(showInFolder);
    buttons->addWidget(open);
    buttons->addWidget(done);
    column->addLayout(buttons);
    setContent(content);

    connect(uninstall, &QPushButton::clicked, this, [onUninstall] {
        if (onUninstall)
            onUninstall();
    });
    connect(showInFolder, &QPushButton::clicked, this, [this] { this->desktop.callReveal({shown.url}); });
    connect(open, &QPushButton::clicked, this, [this, onClose] {
        this->desktop.callOpen(shown.url);
        if (onClose)
            onClose();
    });
    connect(done, &QPushButton::clicked, this, [onClose] {
        if (onClose)
            onClose();
    });
}

QWidget* AppDetailSheet::buildFacts(const std::optional<FilePath>& home)
{
    auto* table = new QWidget;
    auto* rows = new QVBoxLayout(table);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const QList<std::pair<QString, QString>> pairs = AppsRules::detailRows(shown, home);
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 6, 0, 6);
        QLabel* label = KVText::label(pairs[i].first, KVFont::caption(), KVColor::textTertiary);
        label->setFixedWidth(85);
        // The label sits on the value's first baseline.
        label->setContentsMargins(0, QFontMetrics(KVFont::body()).ascent() - QFontMetrics(KVFont::caption()).ascent(),
                                  0, 0);
        auto* value = new SelectableValueLabel(pairs[i].second, KVFont::body(), KVColor::textPrimary);
        row->addWidget(label, 0, Qt::AlignTop);
        row->addWidget(value, 1, Qt::AlignTop);
        rows->addWidget(line);
        facts.append({label, value});
        if (i + 1 < pairs.size())
            rows->addWidget(new KVRowDivider);
    }
    return table;
}
