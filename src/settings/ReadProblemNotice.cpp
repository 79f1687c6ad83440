#include "ReadProblemNotice.h"

#include "design/KVContentColumn.h"
#include "design/KVNotice.h"
#include "platform/PreferencesSaveState.h"
#include "screens/common/ScreenParts.h"
#include "settings/ReadProblemTexts.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
constexpr int bottomSpace = 8;
}

ReadProblemNotice::ReadProblemNotice(PreferencesSaveState& state, std::optional<FilePath> home, QWidget* parent)
    : QWidget(parent), saveState(state), homeFolder(std::move(home)),
      notice_(new KVNotice(KVStatusPill::Tone::warning, QString(), {}))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(KVContentColumn::padding, 0, KVContentColumn::padding, bottomSpace);
    layout->addWidget(notice_);
    QPushButton* dismiss = ScreenParts::secondaryButton(QStringLiteral("Dismiss"));
    notice_->addAction(dismiss);
    connect(dismiss, &QPushButton::clicked, this, [this] { saveState.dismissReadProblem(); });
    connect(&saveState, &PreferencesSaveState::changed, this, [this] { follow(); });
    follow();
}

void ReadProblemNotice::follow()
{
    const bool show = saveState.isReadProblemShown();
    if (show) {
        notice_->setTitle(ReadProblemTexts::title(*saveState.readProblem()));
        notice_->setLines(ReadProblemTexts::lines(*saveState.readProblem(), homeFolder));
    }
    setVisible(show);
}

void ReadProblemNotice::resizeEvent(QResizeEvent* event)
{
    // In line with the reading column below.
    const QRect column = KVContentColumn::contentRect(event->size());
    layout()->setContentsMargins(column.left(), 0, event->size().width() - column.right() - 1, bottomSpace);
    QWidget::resizeEvent(event);
}
