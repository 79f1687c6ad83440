/*
 * Keeps a warning band in step with the save state: its change signal runs follow(), which asks
 * the subclass whether to show and for the texts. "Dismiss" goes to the subclass too.
 */
#include "SettingsFileNotice.h"

#include "design/KVContentColumn.h"
#include "design/KVNotice.h"
#include "platform/PreferencesSaveState.h"
#include "screens/common/ScreenParts.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
constexpr int bottomSpace = 8;
}

SettingsFileNotice::SettingsFileNotice(PreferencesSaveState& state, std::optional<FilePath> home, QWidget* parent)
    : QWidget(parent), saveState(state), homeFolder(std::move(home)),
      notice_(new KVNotice(KVStatusPill::Tone::warning, QString(), {}))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(KVContentColumn::padding, 0, KVContentColumn::padding, bottomSpace);
    layout->addWidget(notice_);
    QPushButton* dismissButton = ScreenParts::secondaryButton(QStringLiteral("Dismiss"));
    notice_->addAction(dismissButton);
    connect(dismissButton, &QPushButton::clicked, this, [this] { dismiss(); });
    connect(&saveState, &PreferencesSaveState::changed, this, [this] { follow(); });
}

void SettingsFileNotice::follow()
{
    const bool show = isShown();
    // The texts are asked for only while shown, since the subclasses read them from a problem that
    // may otherwise be absent.
    if (show) {
        notice_->setTitle(title());
        notice_->setLines(lines());
    }
    setVisible(show);
}

void SettingsFileNotice::resizeEvent(QResizeEvent* event)
{
    // In line with the reading column below.
    const QRect column = KVContentColumn::contentRect(event->size());
    // QRect::right() is left + width - 1, hence the extra 1: in a width of 800, a column from 100
    // and 600 wide has right() 699 and gets a right margin of 100.
    layout()->setContentsMargins(column.left(), 0, event->size().width() - column.right() - 1, bottomSpace);
    QWidget::resizeEvent(event);
}
