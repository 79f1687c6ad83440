#include "settings/SettingsWindow.h"

#include "settings/SettingsView.h"

#include "design/DeliberateKeys.h"
#include "design/KVTheme.h"
#include "design/TopLevelWindow.h"

#include <QVBoxLayout>

SettingsWindow::SettingsWindow(AppSettings& settings, ExclusionStore& exclusions, CleanupHistoryStore& history,
                               const AppConfiguration& configuration, const Clock& clock, std::optional<FilePath> home,
                               QWidget* parent)
    : QDialog(parent), view_(new SettingsView(settings, exclusions, history, configuration, clock, std::move(home)))
{
    // Escape and Return of the dialog, and its buttons' Return and Space, act
    // on deliberate presses only, and no button is auto-default.
    DeliberateKeys::install();
    setWindowTitle(QStringLiteral("Kuvro Settings"));
    setAccessibleName(QStringLiteral("Kuvro Settings"));
    setModal(false);
    // A window of fixed size has nothing to maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Dark like the main windows, whatever the desktop's appearance.
    setPalette(KVTheme::palette());
    setAutoFillBackground(true);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(view_);
    setFixedSize(SettingsView::preferredWidth, SettingsView::preferredHeight);
    TopLevelWindow::refuseMaximize(*this);
}

void SettingsWindow::present(const QWidget* asker)
{
    if (!isVisible())
        TopLevelWindow::place(*this, size(), asker);
    TopLevelWindow::bringForward(*this, asker);
}

void SettingsWindow::present(SettingsTab::Pane pane, const QWidget* asker)
{
    view_->showPane(pane);
    present(asker);
}
