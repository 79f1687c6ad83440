// The settings window in the gallery: one page per pane, a sample per state,
// each the whole window showing that pane, written to the gallery folder for
// people to look at. The tests check only that each rendering succeeded.
#include "DesignTestSupport.h"
#include "Gallery.h"

#include "settings/SettingsView.h"
#include "settings/SettingsWindow.h"

#include "engine/stores/AppSettings.h"
#include "engine/stores/CleanupHistoryStore.h"
#include "engine/stores/ExclusionStore.h"
#include "platform/ManualClock.h"
#include "platform/MemoryPreferences.h"

#include <QTabWidget>

#include <memory>

using Pane = SettingsTab::Pane;

namespace {

// Defined above galleryClock on purpose: globals in one source file are initialised from top to
// bottom, and the clock is built from this value. The sample dates below are offsets from it, so
// the ages on the pages come out the same on each run.
const QDateTime now = QDateTime::currentDateTimeUtc();
// The settings count the exclusions' ages from the moment the gallery starts.
const ManualClock galleryClock(now);

// The stores one sample shows, kept alive as long as the gallery.
struct Stores {
    // Has to come first: the three stores below are built over it, and members are built in the
    // order they are declared.
    MemoryPreferences preferences;
    AppSettings settings{preferences};
    ExclusionStore exclusions{preferences};
    CleanupHistoryStore history{preferences};
    // Without any link until a test assigns one, which it does before window() builds the panes.
    AppConfiguration configuration;
};

class SettingsGalleryTest : public DesignTest {
protected:
    // The reference stays good when a later call makes the vector grow, because the vector holds
    // pointers and the Stores themselves do not move.
    Stores& stores()
    {
        kept.push_back(std::make_unique<Stores>());
        return *kept.back();
    }

    // Put the stores into the state to be shown before calling this; the sample takes the finished
    // window, already switched to the pane.
    Gallery::Sample window(const QString& label, Stores& s, Pane pane)
    {
        auto* w = new SettingsWindow(s.settings, s.exclusions, s.history, s.configuration, galleryClock, std::nullopt);
        w->view()->showPane(pane);
        return {label, w, QSize(SettingsView::preferredWidth, SettingsView::preferredHeight)};
    }

    // A failed check does not end the test, so the page is still written and can be looked at.
    void savePage(Gallery& gallery, const QString& name)
    {
        const QImage page = gallery.render();
        EXPECT_TRUE(isSaneRendering(page));
        Gallery::save(page, name);
    }

    // A member of the fixture, so it outlives the Gallery, which is a local of each test body.
    std::vector<std::unique_ptr<Stores>> kept;
};

} // namespace

TEST_F(SettingsGalleryTest, General)
{
    Gallery gallery;
    Stores& first = stores();
    Stores& off = stores();
    off.settings.setMeasuresStorageAtLaunch(false);
    gallery.row("General", {window("first start: both on", first, Pane::general),
                            window("measuring at launch off", off, Pane::general)});
    savePage(gallery, "settings-general");
}

TEST_F(SettingsGalleryTest, Cleanup)
{
    Gallery gallery;
    Stores& first = stores();
    Stores& edited = stores();
    edited.preferences.setInteger(AppSettings::oldDownloadsDaysKey, 45);
    edited.settings.setInstallerThresholdDays(1);
    edited.settings.setEnabled(CleanCategory::heavyFiles, false);
    edited.settings.setEnabled(CleanCategory::safeCache, false);
    Stores& reread = stores();
    reread.preferences.setInteger(AppSettings::oldDownloadsDaysKey, 45);
    // The AppSettings inside Stores was built before 45 was written, so a second one is built here
    // over preferences that already hold the value.
    auto* rereadSettings = new AppSettings(reread.preferences);
    auto* rereadWindow = new SettingsWindow(*rereadSettings, reread.exclusions, reread.history, reread.configuration,
                                            galleryClock, std::nullopt);
    // Nothing else owns this AppSettings; as a child of the window it is deleted with it.
    rereadSettings->setParent(rereadWindow);
    rereadWindow->view()->showPane(Pane::cleanup);
    gallery.row("Cleanup", {window("nothing stored", first, Pane::cleanup),
                            window("1 day, two checks off", edited, Pane::cleanup),
                            {"45 days stored: shown as its own row", rereadWindow,
                             QSize(SettingsView::preferredWidth, SettingsView::preferredHeight)}});
    savePage(gallery, "settings-cleanup");
}

TEST_F(SettingsGalleryTest, Exclusions)
{
    Gallery gallery;
    Stores& empty = stores();
    Stores& some = stores();
    // Added from oldest to newest, 400 days back up to today, since each new rule goes on top.
    some.exclusions.add(ExclusionRule::folder(FilePath("/home/ann/Projects/archive"), now.addDays(-400)));
    some.exclusions.add(ExclusionRule::file(
        FilePath(
            "/home/ann/Downloads/a very long folder name that goes on/and on and on/installer-final-v2 (copy).dmg"),
        now.addDays(-3)));
    // With tags in the extension, the page shows whether the row draws its title as plain text.
    some.exclusions.add(ExclusionRule::fileExtension("<b>iso</b>", now.addDays(-1)));
    some.exclusions.add(ExclusionRule::fileExtension("tar.gz", now));
    gallery.row("Exclusions", {window("nothing excluded", empty, Pane::exclusions),
                               window("four rules, newest first", some, Pane::exclusions)});
    savePage(gallery, "settings-exclusions");
}

TEST_F(SettingsGalleryTest, History)
{
    Gallery gallery;
    Stores& empty = stores();
    Stores& some = stores();
    // The arguments are bytes, item count, categories and date. The three events cover gigabytes,
    // megabytes and kilobytes, and both one item and several.
    some.history.recordManualTrash(4'200'000'000, 1, "Large Files", now.addDays(-20));
    some.history.recordManualTrash(350'000'000, 2, "Apps", now.addDays(-2));
    some.history.recordManualTrash(12'000, 14, "Old Installers", now.addSecs(-3600));
    gallery.row("History",
                {window("no cleanups yet", empty, Pane::history), window("three events", some, Pane::history)});
    savePage(gallery, "settings-history");
}

TEST_F(SettingsGalleryTest, PrivacyAndAbout)
{
    Gallery gallery;
    Stores& none = stores();
    Stores& all = stores();
    // The order is website, support, privacy, releases. The last one serves the update button and
    // adds no link of its own.
    all.configuration = AppConfiguration(QUrl("https://kuvro.example/"), QUrl("https://kuvro.example/support"),
                                         QUrl("https://kuvro.example/privacy"), QUrl("https://kuvro.example/releases"));
    Stores& website = stores();
    website.configuration = AppConfiguration(QUrl("https://kuvro.example/"), std::nullopt, std::nullopt, std::nullopt);
    gallery.row("Privacy",
                {window("no policy configured", none, Pane::privacy), window("policy configured", all, Pane::privacy)});
    gallery.row("About", {window("nothing configured", none, Pane::about), window("website only", website, Pane::about),
                          window("every link", all, Pane::about)});
    savePage(gallery, "settings-privacy-about");
}
