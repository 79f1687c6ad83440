/*
 * Builds the whole sheet once, in the constructor, from a copy of one application: a header, a
 * panel of facts and a row of buttons, stacked in one column that is handed to the card. The texts
 * of the size and the facts come from AppsRules. The labels are not refreshed afterwards. A button
 * either calls the desktop actions or leaves as a signal, so what closing or uninstalling does is
 * up to the receiver.
 */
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

AppDetailSheet::AppDetailSheet(const InstalledApp& app, DesktopActions desktopActions,
                               const std::optional<FilePath>& home, QWidget* parent)
    : KVSheetCard(sheetWidth, nullptr, parent), app_(app), desktop(std::move(desktopActions))
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    nameLabel_ = KVText::label(app.name, KVFont::title(), KVColor::textPrimary);
    sizeLabel_ = KVText::label(AppsRules::sizeText(app), KVFont::body(), KVColor::textSecondary);
    titles->addWidget(nameLabel_);
    titles->addWidget(sizeLabel_);
    header->addWidget(ScreenParts::iconLabel(FileIcons::icon(app.id_, FileIcons::Kind::app), 48), 0, Qt::AlignVCenter);
    header->addLayout(titles, 1);
    column->addLayout(header);

    // buildFacts reads app_, not the parameter, so it relies on the initializer list having filled
    // the copy.
    column->addWidget(new KVPanel(false, 12, buildFacts(home)));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    uninstallButton_ = ScreenParts::secondaryButton(QStringLiteral("Move to Trash\u2026"));
    showInFolderButton_ = ScreenParts::secondaryButton(QStringLiteral("Show in Folder"));
    openButton_ = ScreenParts::secondaryButton(QStringLiteral("Open"));
    doneButton_ = ScreenParts::secondaryButton(QStringLiteral("Done"));
    KVSheetActions::setCancelButton(doneButton_);
    buttons->addWidget(uninstallButton_);
    // The stretch takes the spare width, which keeps the uninstall button at the left edge, apart
    // from the other three.
    buttons->addStretch(1);
    buttons->addWidget(showInFolderButton_);
    buttons->addWidget(openButton_);
    buttons->addWidget(doneButton_);
    column->addLayout(buttons);
    setContent(content);

    connect(uninstallButton_, &QPushButton::clicked, this, &AppDetailSheet::uninstallRequested);
    // The lambdas read the sheet's own app_, so they stay valid after the caller's application is
    // gone. With `this` as the context, the connections end with the sheet.
    connect(showInFolderButton_, &QPushButton::clicked, this, [this] { this->desktop.callReveal({app_.id_}); });
    connect(openButton_, &QPushButton::clicked, this, [this] {
        this->desktop.callOpen(app_.id_);
        // Emitted last: a receiver may dispose of the sheet, and no member is read after this.
        emit closeRequested();
    });
    connect(doneButton_, &QPushButton::clicked, this, &AppDetailSheet::closeRequested);
}

// Appends to factLabels_ as it goes, so it is meant to run once per sheet. The table is returned
// without a parent; the caller has to place it.
QWidget* AppDetailSheet::buildFacts(const std::optional<FilePath>& home)
{
    auto* table = new QWidget;
    auto* rows = new QVBoxLayout(table);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const QList<std::pair<QString, QString>> pairs = AppsRules::detailRows(app_, home);
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 6, 0, 6);
        QLabel* label = KVText::label(pairs[i].first, KVFont::caption(), KVColor::textTertiary);
        // A fixed width starts every value at the same x, however long its label. The top margin
        // set next is the difference of the two ascents: with 13 for the body font and 10 for the
        // caption, the label moves down by 3.
        label->setFixedWidth(85);
        // The label sits on the value's first baseline.
        label->setContentsMargins(0, QFontMetrics(KVFont::body()).ascent() - QFontMetrics(KVFont::caption()).ascent(),
                                  0, 0);
        auto* value = new SelectableValueLabel(pairs[i].second, KVFont::body(), KVColor::textPrimary);
        row->addWidget(label, 0, Qt::AlignTop);
        row->addWidget(value, 1, Qt::AlignTop);
        rows->addWidget(line);
        factLabels_.append({label, value});
        // Dividers go between rows only: five facts get four.
        if (i + 1 < pairs.size())
            rows->addWidget(new KVRowDivider);
    }
    return table;
}
