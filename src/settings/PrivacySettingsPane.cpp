/*
 * Builds the privacy pane once, in its constructor: two sections of fixed text and, if the
 * configuration has a policy address, a section holding a link to it. The configuration is read
 * here and not kept, so a later change to it would not show.
 */
#include "settings/PrivacySettingsPane.h"

#include "settings/SettingsSection.h"

#include <QLabel>

PrivacySettingsPane::PrivacySettingsPane(const AppConfiguration& configuration, SettingsLink::OpenUrl openUrl,
                                         QWidget* parent)
    : SettingsForm(parent)
{
    addSection(QStringLiteral("Your files stay on your computer"))
        ->addRow(text(QStringLiteral("Kuvro scans files locally. No file list, file name, path or file contents "
                                     "ever leave your computer. There are no analytics and no crash reporting.")));
    addSection(QStringLiteral("What Kuvro stores locally"))
        ->addRow(caption(QStringLiteral("Preferences, exclusions (paths only), storage category sizes, free-space "
                                        "readings and cleanup history (dates, sizes and counts) in this app's "
                                        "preferences.")));
    // Without an address no section is added and policyLink_ keeps its nullptr, which callers of
    // policyLink() must expect.
    if (configuration.privacyURL()) {
        policyLink_ =
            new SettingsLink(QStringLiteral("Privacy Policy"), *configuration.privacyURL(), std::move(openUrl));
        addSection()->addRow(policyLink_);
    }
}
