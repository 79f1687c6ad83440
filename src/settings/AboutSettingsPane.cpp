/*
 * Lays out the About pane of the settings in three sections: the app's identity, its links and its
 * updates. All of it is decided once in the constructor from the configuration and bundle info, so
 * a later change of either doesn't show in an existing pane. Addresses that aren't configured give
 * no link row and a disabled updates button, and everything that opens goes out through the given
 * openUrl.
 */
#include "settings/AboutSettingsPane.h"

#include "settings/AppIconView.h"
#include "settings/SettingsSection.h"
#include "settings/SettingsTexts.h"

#include "design/KVSecondaryButtonStyle.h"
#include "design/KVColor.h"
#include "design/KVFont.h"
#include "design/KVText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int iconSide = 48;
} // namespace

AboutSettingsPane::AboutSettingsPane(const AppConfiguration& configuration, const AppConfiguration::BundleInfo& info,
                                     SettingsLink::OpenUrl openUrl, QWidget* parent)
    : SettingsForm(parent),
      versionLabel_(
          KVText::label(SettingsTexts::versionLine(AppConfiguration::version(info), AppConfiguration::build(info)),
                        KVFont::caption(), KVColor::textSecondary)),
      updatesButton_(new QPushButton(QStringLiteral("Check for Updates\u2026"))),
      updatesCaption_(
          KVText::label(SettingsTexts::updatesCaption(configuration), KVFont::caption(), KVColor::textSecondary))
{
    KVSecondaryButtonStyle::apply(updatesButton_);
    // Icon, name and version.
    auto* identity = new QWidget;
    auto* line = new QHBoxLayout(identity);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new AppIconView(iconSide));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(KVText::label(QStringLiteral("Kuvro"), KVFont::title(), KVColor::textPrimary));
    // Lets the version be selected and copied, by mouse or keyboard.
    versionLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    texts->addWidget(versionLabel_);
    line->addLayout(texts, 1);
    addSection()->addRow(identity);

    // Links.
    SettingsSection* linksSection = addSection(QStringLiteral("Links"));
    // The order here is the order of the rows. An entry without a URL is skipped below, so with
    // only the website set the section has a single link row.
    const std::pair<QString, std::optional<QUrl>> configured[] = {
        {QStringLiteral("Website"), configuration.websiteURL()},
        {QStringLiteral("Support"), configuration.supportURL()},
        {QStringLiteral("Privacy"), configuration.privacyURL()},
    };
    for (const auto& [title, url] : configured) {
        if (!url)
            continue;
        auto* link = new SettingsLink(title, *url, openUrl);
        links_ << link;
        linksSection->addRow(link);
    }
    // Comes after the loop so that the hint stands below whatever links there are.
    if (SettingsTexts::showsLinkHint(configuration)) {
        linkHint_ =
            caption(QStringLiteral("Support and privacy links appear once they are set in AppConfiguration.plist."));
        linksSection->addRow(linkHint_);
    }

    // Updates.
    auto* updateRow = new QWidget;
    auto* updateLine = new QHBoxLayout(updateRow);
    updateLine->setContentsMargins(0, 0, 0, 0);
    updateLine->addWidget(updatesButton_);
    // The caption takes the width the button leaves.
    updateLine->addWidget(updatesCaption_, 1);
    addSection(QStringLiteral("Updates"))->addRow(updateRow);
    // The URL and openUrl are copied into the click handler, so a click doesn't depend on the
    // constructor's references, which may be gone by then. The button opens the releases page and
    // checks nothing itself; without a URL it is disabled, and with an empty openUrl a click does
    // nothing.
    const std::optional<QUrl> releases = configuration.releasesURL();
    updatesButton_->setEnabled(releases.has_value());
    connect(updatesButton_, &QPushButton::clicked, this, [releases, openUrl] {
        if (releases && openUrl)
            openUrl(*releases);
    });
}
