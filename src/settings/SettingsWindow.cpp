#include "settings/SettingsWindow.h"

#include "settings/SettingsView.h"

#include "design/DeliberateKeys.h"
#include "design/KVTheme.h"

#include <QVBoxLayout>

SettingsWindow::SettingsWindow(AppSettings& settings, ExclusionStore& exclusions, CleanupHistoryStore& history,
                               const AppConfiguration& configuration, const Clock& clock,
                               std::optional<FilePath> home, QWidget* parent)
    : QDialog(parent)
    , content(new SettingsView(settings, exclusions, history, configuration, clock, std::move(home)))
{
    // Escape and Return of the dialog, and its buttons' Return and Space, act
    // on deliberate presses only, and no button is auto-default.
    DeliberateKeys::install();
    setWindowTitle(QStringLiteral("Kuvro Settings"));
    setAccessibleName(QStringLiteral("Kuvro Settings"));
    setModal(false);
    // Dark like the main windows, whatever the desktop's appearance.
    setPalette(KVTheme::palette());
    setAutoFillBackground(true);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(content);
    setFixedSize(SettingsView::width, SettingsView::height);
}

void SettingsWindow::present()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void SettingsWindow::present(SettingsTab::Pane pane)
{
    content->showPane(pane);
    present();
}
