#pragma once

#include "settings/AppConfiguration.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsLink.h"

// The "Privacy" pane: what Kuvro keeps to itself and what it stores, and a
// link to the privacy policy when one is configured. Reads nothing else.
class PrivacySettingsPane : public SettingsForm {
    Q_OBJECT

public:
    explicit PrivacySettingsPane(const AppConfiguration& configuration,
                                 SettingsLink::OpenUrl openUrl = &SettingsLink::openInBrowser,
                                 QWidget* parent = nullptr);

    // The "Privacy Policy" link, or nullptr when no policy is configured.
    SettingsLink* policyLink() const { return policyLink_; }

private:
    SettingsLink* policyLink_ = nullptr;
};
