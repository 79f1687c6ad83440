#include "settings/SettingsView.h"

#include "settings/AboutSettingsPane.h"
#include "settings/CleanupSettingsPane.h"
#include "settings/ExclusionsSettingsPane.h"
#include "settings/GeneralSettingsPane.h"
#include "settings/HistorySettingsPane.h"
#include "settings/PrivacySettingsPane.h"

#include "design/KVColor.h"
#include "design/KVSymbol.h"

#include <QIcon>
#include <QPainter>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int iconSide = 16;

// The symbol as a tab icon: secondary text colour, primary on the chosen tab.
QIcon symbolIcon(const QString& name)
{
    QIcon icon;
    for (auto [state, colour] : {std::pair{QIcon::Off, KVColor::textSecondary}, std::pair{QIcon::On, KVColor::textPrimary}}) {
        for (int scale : {1, 2}) {
            QPixmap pixmap(iconSide * scale, iconSide * scale);
            pixmap.setDevicePixelRatio(scale);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setFont(KVSymbol::font(13));
            painter.setPen(colour);
            painter.drawText(QRectF(0, 0, iconSide, iconSide), Qt::AlignCenter, KVSymbol::glyph(name));
            painter.end();
            icon.addPixmap(pixmap, QIcon::Normal, state);
        }
    }
    return icon;
}

} // namespace

SettingsView::SettingsView(AppSettings& settings, ExclusionStore& exclusions, CleanupHistoryStore& history,
                           const AppConfiguration& configuration, const Clock& clock, std::optional<FilePath> home,
                           QWidget* parent)
    : QWidget(parent)
    , tabView(new QTabWidget)
    , general(new GeneralSettingsPane(settings))
    , cleanup(new CleanupSettingsPane(settings))
    , exclusionsView(new ExclusionsSettingsPane(exclusions, ExclusionsSettingsPane::panelFrom(std::move(home)), clock))
    , historyView(new HistorySettingsPane(history))
    , privacy(new PrivacySettingsPane(configuration))
    , about(new AboutSettingsPane(configuration))
{
    setFixedSize(width, height);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 8, 0, 0);
    box->addWidget(tabView);
    tabView->setDocumentMode(true);
    tabView->setUsesScrollButtons(false);
    tabView->setIconSize(QSize(iconSide, iconSide));

    const QWidget* panes[] = {general, cleanup, exclusionsView, historyView, privacy, about};
    for (const SettingsTab& tab : SettingsTab::all()) {
        QWidget* pane = const_cast<QWidget*>(panes[static_cast<int>(tab.pane)]);
        tabView->addTab(pane, symbolIcon(tab.symbol), tab.title);
    }

    for (const auto& [key, step] : {std::pair{Qt::Key_PageDown, 1}, std::pair{Qt::Key_PageUp, -1}}) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, paneStep = step] { stepPane(paneStep); });
    }
}

void SettingsView::stepPane(int step)
{
    const int count = tabView->count();
    if (count > 0)
        tabView->setCurrentIndex(((tabView->currentIndex() + step) % count + count) % count);
}

void SettingsView::showPane(SettingsTab::Pane pane)
{
    const QList<SettingsTab> all = SettingsTab::all();
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i].pane == pane)
            tabView->setCurrentIndex(int(i));
    }
}

SettingsTab::Pane SettingsView::currentPane() const
{
    const QList<SettingsTab> all = SettingsTab::all();
    const int index = tabView->currentIndex();
    return index >= 0 && index < all.size() ? all[index].pane : all.first().pane;
}
