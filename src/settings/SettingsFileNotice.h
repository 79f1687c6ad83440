#pragma once

#include "platform/FilePath.h"

#include <QStringList>
#include <QWidget>
#include <optional>

class KVNotice;
class PreferencesSaveState;

// The band that tells the user about a problem with the settings file, in
// the reading column: a warning KVNotice with the problem's title and lines
// and "Dismiss". It follows the save state: shown while the subclass's
// problem is there and not dismissed, hidden otherwise. A subclass names the
// problem (isShown, title, lines, dismiss) and calls follow() once built.
class SettingsFileNotice : public QWidget {
    Q_OBJECT

public:
    KVNotice* notice() const { return notice_; }

protected:
    SettingsFileNotice(PreferencesSaveState& state, std::optional<FilePath> home, QWidget* parent);

    virtual bool isShown() const = 0;
    virtual QString title() const = 0;
    virtual QStringList lines() const = 0;
    virtual void dismiss() = 0;

    // Shows the problem's texts, or hides the band.
    void follow();
    void resizeEvent(QResizeEvent* event) override;

    PreferencesSaveState& saveState;
    const std::optional<FilePath> homeFolder;

private:
    KVNotice* notice_;
};
