#pragma once

#include "settings/AppConfiguration.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsLink.h"

#include <QList>

class QLabel;
class QPushButton;

// The "About" pane: the application's icon, name, version and build, the
// configured web links (with a hint while support or privacy has none), and
// "Check for Updates…", which opens the configured release page. Reads
// nothing else.
class AboutSettingsPane : public SettingsForm {
    Q_OBJECT

public:
    explicit AboutSettingsPane(const AppConfiguration& configuration,
                               const AppConfiguration::BundleInfo& info = AppConfiguration::BundleInfo::main(),
                               SettingsLink::OpenUrl openUrl = &SettingsLink::openInBrowser, QWidget* parent = nullptr);

    QLabel* versionLabel() const { return versionLabel_; }
    // The links shown, in order ("Website", "Support", "Privacy").
    const QList<SettingsLink*>& links() const { return links_; }
    // The hint under the links, or nullptr when support and privacy are both set.
    QLabel* linkHint() const { return linkHint_; }
    QPushButton* updatesButton() const { return updatesButton_; }
    QLabel* updatesCaption() const { return updatesCaption_; }

private:
    QLabel* versionLabel_;
    QList<SettingsLink*> links_;
    QLabel* linkHint_ = nullptr;
    QPushButton* updatesButton_;
    QLabel* updatesCaption_;
};
