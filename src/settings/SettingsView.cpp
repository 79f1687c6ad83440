/*
 * Builds the tabbed content of the settings window and moves between its panes. The constructor
 * makes the panes on the stores it is given, puts the read and save notices above the tabs when
 * there is a save state, and adds a tab for each entry of SettingsTab::all(). Tab indexes
 * therefore follow that list, which showPane() and currentPane() use to turn a pane into an index
 * and back.
 */
#include "settings/SettingsView.h"

#include "settings/AboutSettingsPane.h"
#include "settings/CleanupSettingsPane.h"
#include "settings/ExclusionsSettingsPane.h"
#include "settings/GeneralSettingsPane.h"
#include "settings/HistorySettingsPane.h"
#include "settings/PrivacySettingsPane.h"
#include "settings/ReadProblemNotice.h"
#include "settings/SaveProblemNotice.h"

#include "design/KVColor.h"
#include "design/KVSymbol.h"
#include "engine/stores/ExclusionStore.h"
#include "platform/PreferencesSaveState.h"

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
    for (auto [state, colour] :
         {std::pair{QIcon::Off, KVColor::textSecondary}, std::pair{QIcon::On, KVColor::textPrimary}}) {
        // Each state gets a 16 and a 32 pixel pixmap, so the icon stays sharp on a screen scaled
        // by two.
        for (int scale : {1, 2}) {
            QPixmap pixmap(iconSide * scale, iconSide * scale);
            // With the ratio set, the painter measures in logical units: the 32 pixel pixmap is
            // still 16 by 16 to it, so one rectangle and font size serve both scales.
            pixmap.setDevicePixelRatio(scale);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setFont(KVSymbol::font(13));
            painter.setPen(colour);
            painter.drawText(QRectF(0, 0, iconSide, iconSide), Qt::AlignCenter, KVSymbol::glyph(name));
            // Painting has to be over before the icon takes the pixmap.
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
    : QWidget(parent), tabs_(new QTabWidget), generalPane_(new GeneralSettingsPane(settings)),
      cleanupPane_(new CleanupSettingsPane(settings)),
      exclusionsPane_(new ExclusionsSettingsPane(exclusions, ExclusionsSettingsPane::panelFrom(home), clock)),
      historyPane_(new HistorySettingsPane(history)), privacyPane_(new PrivacySettingsPane(configuration)),
      aboutPane_(new AboutSettingsPane(configuration))
{
    setFixedSize(preferredWidth, preferredHeight);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 8, 0, 0);
    // What the settings file held that was not read, and settings that
    // cannot be saved, are told here too, where the change is made.
    if (PreferencesSaveState* saveState = exclusions.defaults().saveState()) {
        box->addWidget(new ReadProblemNotice(*saveState, home, this));
        box->addWidget(new SaveProblemNotice(*saveState, home, this));
    }
    box->addWidget(tabs_);
    tabs_->setDocumentMode(true);
    tabs_->setUsesScrollButtons(false);
    tabs_->setIconSize(QSize(iconSide, iconSide));

    // Indexed by the value of SettingsTab::Pane, so the entries must keep the enum's order: about
    // is 5 and picks aboutPane_. A pane added to the enum and to all() needs its entry here too,
    // or the loop below reads past the end.
    const QWidget* panes[] = {generalPane_, cleanupPane_, exclusionsPane_, historyPane_, privacyPane_, aboutPane_};
    for (const SettingsTab& tab : SettingsTab::all()) {
        QWidget* pane = const_cast<QWidget*>(panes[static_cast<int>(tab.pane)]);
        tabs_->addTab(pane, symbolIcon(tab.symbol), tab.title);
    }

    for (const auto& [key, step] : {std::pair{Qt::Key_PageDown, 1}, std::pair{Qt::Key_PageUp, -1}}) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | key), this);
        shortcut->setContext(Qt::WindowShortcut);
        // The step is captured by value, because the pair it comes from is gone by the time the
        // shortcut fires.
        connect(shortcut, &QShortcut::activated, this, [this, paneStep = step] { stepPane(paneStep); });
    }
}

void SettingsView::stepPane(int step)
{
    const int count = tabs_->count();
    // In C++ the remainder of a negative number is not positive, so count is added before the
    // second one. Of 6 tabs, stepping back from 0 gives (-1 + 6) % 6 = 5, and forward from 5 gives
    // (0 + 6) % 6 = 0. The check on count keeps the division from being by zero.
    if (count > 0)
        tabs_->setCurrentIndex(((tabs_->currentIndex() + step) % count + count) % count);
}

void SettingsView::showPane(SettingsTab::Pane pane)
{
    const QList<SettingsTab> all = SettingsTab::all();
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i].pane == pane)
            tabs_->setCurrentIndex(int(i));
    }
}

SettingsTab::Pane SettingsView::currentPane() const
{
    const QList<SettingsTab> all = SettingsTab::all();
    const int index = tabs_->currentIndex();
    // The index is -1 while there is no current tab; the first entry's pane stands in then.
    return index >= 0 && index < all.size() ? all[index].pane : all.first().pane;
}
