#include "SaveProblemNotice.h"

#include "design/KVContentColumn.h"
#include "design/KVNotice.h"
#include "platform/PreferencesSaveState.h"
#include "screens/common/ScreenParts.h"
#include "settings/SaveProblemTexts.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
constexpr int bottomSpace = 8;
}

SaveProblemNotice::SaveProblemNotice(PreferencesSaveState& state, std::optional<FilePath> home, QWidget* parent)
    : QWidget(parent), saveState(state), homeFolder(std::move(home)),
      notice_(new KVNotice(KVStatusPill::Tone::warning, QString(), {}))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(KVContentColumn::padding, 0, KVContentColumn::padding, bottomSpace);
    layout->addWidget(notice_);
    QPushButton* dismiss = ScreenParts::secondaryButton(QStringLiteral("Dismiss"));
    notice_->addAction(dismiss);
    connect(dismiss, &QPushButton::clicked, this, [this] { saveState.dismiss(); });
    connect(&saveState, &PreferencesSaveState::changed, this, [this] { follow(); });
    follow();
}

void SaveProblemNotice::follow()
{
    const bool show = saveState.isShown();
    if (show) {
        notice_->setTitle(SaveProblemTexts::title(*saveState.problem()));
        notice_->setLines(SaveProblemTexts::lines(*saveState.problem(), homeFolder));
    }
    setVisible(show);
}

void SaveProblemNotice::resizeEvent(QResizeEvent* event)
{
    // In line with the screen's reading column below.
    const QRect column = KVContentColumn::contentRect(event->size());
    layout()->setContentsMargins(column.left(), 0, event->size().width() - column.right() - 1, bottomSpace);
    QWidget::resizeEvent(event);
}
