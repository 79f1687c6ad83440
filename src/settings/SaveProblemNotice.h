#pragma once

#include "platform/FilePath.h"

#include <QWidget>
#include <optional>

class KVNotice;
class PreferencesSaveState;

// The band under a main window's navigation bar that tells the user, in the
// reading column, when the settings cannot be saved: a warning KVNotice with
// the reason (SaveProblemTexts) and "Dismiss". It follows the save state:
// shown while a problem is there and not dismissed, hidden otherwise.
class SaveProblemNotice : public QWidget {
    Q_OBJECT

public:
    SaveProblemNotice(PreferencesSaveState& state, std::optional<FilePath> home, QWidget* parent = nullptr);

    KVNotice* notice() const { return notice_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();

    PreferencesSaveState& saveState;
    std::optional<FilePath> homeFolder;
    KVNotice* notice_;
};
