#pragma once

#include "design/KVNavTab.h"
#include "measurement/StorageCategory.h"
#include "shell/RootScreenInputs.h"
#include "shell/SpareScreens.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class AppEnvironment;
class CleaningViewModel;
class KVNavBar;
class RootTopBar;
class TabScreenProtocol;
class QTimer;
class QVBoxLayout;

// The content of a main window: the navigation bar above the screen of the
// selected tab, and between them the notice of settings that cannot be saved
// (SaveProblemNotice) while there is one. It owns the window's own cleanup state, watches the shared
// stores and feeds the shown screen plain values and callbacks; it holds the
// monitor while the window is on screen, starts the storage measurement when
// the window appears, the large-files scan and the applications listing when
// their tabs appear, and refreshes the figures when a clean-up completes.
//
// Each time a tab is chosen its screen starts afresh (its filters, search
// text and sheets at their start) and is afterwards only fed values, in
// place, through TabScreenProtocol; the screen left is deleted once the
// switch has been painted. So that a switch costs no more than a frame, the
// new screen is the tab's spare when there is one (SpareScreens, built one
// per turn of the event loop once the window has painted), else one built
// at once. Whichever it is, the tab's appear action runs first (the disk is
// read as Overview or Storage is chosen), then the screen is fed, laid out
// and settled before its first frame: it shows those figures at once, and a
// figure moves only when it changes while its screen shows. The Cleanup screen's spare, which watches the window's
// cleanup itself, is kept only while no cleanup work runs. Changes that
// arrive together are folded into one update, at most one a frame (a walk
// reports faster than a screen can show it), and only the screen shown is
// fed. A screen that sends the user to another tab (the Overview's scan
// button, "Open Apps tab") hands the keyboard focus on to the new screen
// (its FocusKeeper's place), never to the tab bar.
class AppRootView : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumContentWidth = 760;
    static constexpr int minimumContentHeight = 520;
    // The age after which the storage measurement is taken again at launch.
    static constexpr double measurementMaxAgeSeconds = 3600;

    explicit AppRootView(AppEnvironment& environment, KVNavTab initialTab = KVNavTab::overview,
                         QWidget* parent = nullptr);
    // A clean-up still running is handed to the environment's keeper, which
    // records it when it ends.
    ~AppRootView() override;

    // The window's own cleanup workflow.
    CleaningViewModel& viewModel() const { return *viewModel_; }

    KVNavTab selection() const { return selection_; }
    // Shows the tab's screen; choosing the tab already shown changes nothing.
    void select(KVNavTab tab);
    const std::optional<StorageCategory>& storageFocus() const { return inputs.storageFocus(); }
    void setStorageFocus(std::optional<StorageCategory> category);

    // The window was shown (first time) or closed. Each is acted on once, in
    // this order: the monitor's start and stop stay matched per window. In a
    // window on screen, the walks the appearance starts (the measurement at
    // launch, the first tab's) wait until its first frame has been painted,
    // so that they take no processor time from it.
    void handleAppear();
    void handleDisappear();
    bool hasAppeared() const { return appeared && !disappeared; }
    // Between appearing and disappearing: the window came on screen (shown,
    // restored) or left it (hidden, minimised). The monitor is held only
    // while the view is on screen, one start per stretch on screen.
    void setOnScreen(bool onScreen);
    bool isOnScreen() const { return isOnScreen_; }

    // A segment of the Overview's storage bar: a category listed on the Apps
    // screen ("applications") opens Apps, another storage category opens
    // Storage with that category focused, anything else opens Storage with
    // the focus unchanged.
    void openSegment(const QString& identifier);
    // The Overview's scan buttons: the Cleanup tab, then a new scan.
    void startScanFromOverview();

    // The shown screen (none for a tab whose screen is not built).
    QWidget* currentScreen() const { return currentScreen_; }
    KVNavBar* navBar() const;
    // Updates fed to the shown screen so far.
    int feedCount() const { return feedCount_; }
    // Changes wait to be fed at the next frame.
    bool hasUpdatePending() const;
    // The spare screen ready for the tab, or nullptr.
    QWidget* spareScreen(KVNavTab tab) const { return spares.spare(tab); }
    // The tabs whose screens are built ahead as spares (SpareScreens).
    static QList<KVNavTab> defaultSparedTabs() { return SpareScreens::defaultSparedTabs(); }
    const QList<KVNavTab>& sparedTabs() const { return spares.sparedTabs(); }
    // Spares already built for tabs no longer spared are dropped.
    void setSparedTabs(QList<KVNavTab> tabs);

signals:
    // Once the first frame of a view on screen has been painted (at once when
    // a view that is not shown appears): what the first picture does not
    // need, such as the window icon, can be made from here on.
    void firstFrameShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<CleaningViewModel> makeViewModel();
    // What the appearance starts: the measurement at launch and the first
    // tab's appear action.
    void startAppearWork();
    void handleStateChange();
    void showScreen();
    void tabAppeared(KVNavTab tab);
    void largeFilesAppear();
    void appsAppear();
    // A new screen of the tab, joined to what its signals ask for; the one
    // place that knows the screens' own types.
    TabScreenProtocol* makeScreen(KVNavTab tab);
    // The tab's spare screen, taken out of the spares, or a new screen.
    TabScreenProtocol* takeScreen(KVNavTab tab);
    // The screen shown, as it is fed; none while none shows.
    TabScreenProtocol* shownScreen() const;
    // After the window has painted: deletes the screens left, then builds
    // the missing spares, one per turn of the event loop.
    void workAfterPaint();
    // Whether a spare of the tab may be built now.
    bool maySpare(KVNavTab tab) const;
    void buildSpare();
    void scheduleUpdate();
    // An update of the shown screen: startFeed (counted, the next one a
    // frame away), then the screen's feed and, on a screen that shows, its
    // feedShown (the storage focus).
    void feedScreen();
    void startFeed();

    AppEnvironment& appEnvironment;
    std::unique_ptr<CleaningViewModel> viewModel_;
    KVNavTab selection_;
    // What the screens are fed from; it holds the storage focus.
    RootScreenInputs inputs;
    RootTopBar* topBar;
    QWidget* content;
    QVBoxLayout* contentLayout;
    // The shown screen's widget (gone with the content).
    QPointer<QWidget> currentScreen_;
    SpareScreens spares;
    // Screens switched away from, hidden, until the switch has been painted.
    QList<QPointer<QWidget>> leftScreens;
    // Left screens go and spares are built once the window has painted.
    QTimer* spareTimer;
    bool appeared = false;
    bool disappeared = false;
    bool isOnScreen_ = false;
    bool firstFramePainted = false;
    bool appearWorkWaiting = false;
    // Changes to feed wait for it: at most one update a frame (FramePace).
    QTimer* feedTimer;
    QElapsedTimer lastFeed;
    int feedCount_ = 0;
};
