#pragma once

#include "platform/FilePath.h"

#include <QWidget>
#include <optional>

class KVNotice;
class PreferencesSaveState;

// The band that tells the user what the settings file held at launch that
// was not read: a warning KVNotice (ReadProblemTexts) with "Dismiss". Shown
// from the launch until the user dismisses it, in every window that has one
// (the main windows and the settings window), so the user is told once.
class ReadProblemNotice : public QWidget {
    Q_OBJECT

public:
    ReadProblemNotice(PreferencesSaveState& state, std::optional<FilePath> home, QWidget* parent = nullptr);

    KVNotice* notice() const { return notice_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();

    PreferencesSaveState& saveState;
    std::optional<FilePath> homeFolder;
    KVNotice* notice_;
};
