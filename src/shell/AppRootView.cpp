#include "shell/AppRootView.h"

#include "design/FocusKeeper.h"
#include "design/KVColor.h"
#include "design/KVNavBar.h"
#include "design/LayOutNow.h"
#include "design/SettleMotions.h"
#include "platform/FramePace.h"
#include "screens/apps/AppsView.h"
#include "screens/largefiles/LargeFilesView.h"
#include "screens/cleanup/CleaningViewModel.h"
#include "screens/cleanup/CleanupView.h"
#include "screens/common/TabScreenProtocol.h"
#include "screens/overview/OverviewView.h"
#include "screens/storage/StorageView.h"
#include "shell/AppEnvironment.h"
#include "shell/CrossScreenActions.h"
#include "shell/RootTopBar.h"
#include "settings/ReadProblemNotice.h"
#include "settings/SaveProblemNotice.h"

#include <QEvent>
#include <QMetaObject>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <utility>

AppRootView::AppRootView(AppEnvironment& environment, KVNavTab initialTab, QWidget* parent)
    : QWidget(parent), appEnvironment(environment), viewModel_(makeViewModel()), selection_(initialTab),
      inputs(environment, *viewModel_), topBar(new RootTopBar(initialTab, this)), content(new QWidget(this)),
      contentLayout(new QVBoxLayout(content)), spares(*content, inputs, std::bind_front(&AppRootView::makeScreen, this),
                                                      std::bind_front(&AppRootView::maySpare, this)),
      spareTimer(new QTimer(this)), feedTimer(new QTimer(this))
{
    setMinimumSize(minimumContentWidth, minimumContentHeight);
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, KVColor::background);
    setPalette(colors);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(topBar);
    // Settings that were not read at launch, or cannot be saved, are told
    // here, above every screen.
    if (PreferencesSaveState* saveState = environment.preferences().saveState()) {
        layout->addWidget(new ReadProblemNotice(*saveState, environment.home(), this));
        layout->addWidget(new SaveProblemNotice(*saveState, environment.home(), this));
    }
    layout->addWidget(content, 1);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);

    connect(topBar->navBar(), &KVNavBar::tabSelected, this, [this](KVNavTab tab) { select(tab); });

    // Each change concerns the screens that show it; the others are not fed.
    const auto changed = [this](std::initializer_list<KVNavTab> tabs) {
        return [this, concerned = QList<KVNavTab>(tabs)] {
            if (concerned.contains(selection_))
                scheduleUpdate();
        };
    };
    const auto figures = changed({KVNavTab::overview, KVNavTab::storage});
    connect(&environment.cleanupHistory(), &CleanupHistoryStore::changed, this, figures);
    connect(&environment.systemMonitor(), &SystemMonitor::samplesChanged, this, changed({KVNavTab::overview}));
    connect(&environment.systemMonitor(), &SystemMonitor::diskSpaceChanged, this, figures);
    connect(&environment.storageBreakdown(), &StorageBreakdownStore::changed, this, figures);
    const auto largeFiles = changed({KVNavTab::largeFiles});
    connect(&environment.largeFiles(), &LargeFilesStore::phaseChanged, this, largeFiles);
    connect(&environment.largeFiles(), &LargeFilesStore::filesChanged, this, largeFiles);
    connect(&environment.largeFiles(), &LargeFilesStore::selectionChanged, this, largeFiles);
    const auto apps = changed({KVNavTab::apps});
    connect(&environment.installedApps(), &InstalledAppsStore::phaseChanged, this, apps);
    connect(&environment.installedApps(), &InstalledAppsStore::appsChanged, this, apps);
    const auto overview = changed({KVNavTab::overview});
    connect(&environment.settings(), &AppSettings::measuresStorageAtLaunchChanged, this, overview);
    // The Cleanup screen watches the view model itself; the Overview shows its last scan.
    connect(viewModel_.get(), &CleaningViewModel::lastScanResultWritten, this, [this, overview] {
        inputs.scanResultChanged();
        overview();
    });
    connect(viewModel_.get(), &CleaningViewModel::stateChanged, this, [this] { handleStateChange(); });
    // A spare Cleanup screen would follow the cleanup on its own while
    // hidden: a new state drops it, and a new one is built once no work runs.
    connect(viewModel_.get(), &CleaningViewModel::stateWritten, this, [this] {
        spares.discard(KVNavTab::cleanup);
        spareTimer->start();
    });
    connect(viewModel_.get(), &CleaningViewModel::workersEnded, spareTimer, qOverload<>(&QTimer::start));

    feedTimer->setSingleShot(true);
    feedTimer->setTimerType(Qt::PreciseTimer);
    connect(feedTimer, &QTimer::timeout, this, &AppRootView::feedScreen);
    spareTimer->setSingleShot(true);
    spareTimer->setInterval(0);
    connect(spareTimer, &QTimer::timeout, this, &AppRootView::workAfterPaint);

    showScreen();
}

AppRootView::~AppRootView()
{
    // A view destroyed without being closed still gives its monitor start back.
    handleDisappear();
    // The screens (the Cleanup screen refers to the view model) go before
    // the view model is handed on.
    delete content;
    content = nullptr;
    disconnect(viewModel_.get(), nullptr, this, nullptr);
    appEnvironment.keeper().keep(std::move(viewModel_), &CleaningViewModel::hasWorkersRunning,
                                 &CleaningViewModel::workersEnded);
}

std::unique_ptr<CleaningViewModel> AppRootView::makeViewModel()
{
    AppSettings& settings = appEnvironment.settings();
    // Each scan is built from the settings of its moment.
    auto model = std::make_unique<CleaningViewModel>([&settings] { return settings.makeScanService(); },
                                                     appEnvironment.cleanerService(), appEnvironment.diskSpaceService(),
                                                     appEnvironment.cleanupHistory(), &appEnvironment.exclusions(),
                                                     appEnvironment.clock());
    // What a clean-up moves leaves every list, this window's and the others';
    // what moves elsewhere leaves this window's findings. Both stay joined
    // while a closed window's clean-up is kept running.
    CrossScreenActions& actions = appEnvironment.actions();
    connect(model.get(), &CleaningViewModel::itemsLeftDisk, &actions, &CrossScreenActions::removeWithin);
    connect(&actions, &CrossScreenActions::pathsLeftDisk, model.get(), &CleaningViewModel::removeWithin);
    return model;
}

void AppRootView::handleStateChange()
{
    // A finished clean-up changed the disk: read it again and measure anew.
    if (viewModel_->state().is<CleaningState::Completed>()) {
        appEnvironment.systemMonitor().refreshDiskSpace();
        appEnvironment.storageBreakdown().refresh();
    }
}

KVNavBar* AppRootView::navBar() const
{
    return topBar->navBar();
}

void AppRootView::select(KVNavTab tab)
{
    if (tab == selection_)
        return;
    selection_ = tab;
    topBar->navBar()->setSelection(tab);
    showScreen();
}

void AppRootView::setStorageFocus(std::optional<StorageCategory> category)
{
    if (inputs.setStorageFocus(std::move(category)))
        scheduleUpdate();
}

void AppRootView::handleAppear()
{
    if (appeared)
        return;
    appeared = true;
    setOnScreen(true);
    // A view that is not shown never paints: it starts its work at once.
    if (isVisible() && !firstFramePainted) {
        appearWorkWaiting = true;
        return;
    }
    startAppearWork();
}

void AppRootView::startAppearWork()
{
    appearWorkWaiting = false;
    emit firstFrameShown();
    if (!hasAppeared())
        return;
    if (appEnvironment.settings().measuresStorageAtLaunch())
        appEnvironment.storageBreakdown().measureIfNeeded(measurementMaxAgeSeconds);
    tabAppeared(selection_);
}

void AppRootView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (firstFramePainted)
        return;
    firstFramePainted = true;
    // Queued: the frame is handed to the window system once the paint
    // events of this pass are done.
    if (appearWorkWaiting)
        QMetaObject::invokeMethod(this, &AppRootView::startAppearWork, Qt::QueuedConnection);
    spareTimer->start();
}

void AppRootView::handleDisappear()
{
    if (!appeared || disappeared)
        return;
    setOnScreen(false);
    disappeared = true;
}

void AppRootView::setOnScreen(bool onScreen)
{
    if (onScreen == isOnScreen_ || !hasAppeared())
        return;
    isOnScreen_ = onScreen;
    if (onScreen)
        appEnvironment.systemMonitor().start();
    else
        appEnvironment.systemMonitor().stop();
}

void AppRootView::openSegment(const QString& identifier)
{
    const std::optional<StorageCategory> category = StorageCategory::fromRawValue(identifier);
    if (category && category->isListedOnAppsScreen()) {
        select(KVNavTab::apps);
        return;
    }
    if (category)
        setStorageFocus(*category);
    select(KVNavTab::storage);
}

void AppRootView::startScanFromOverview()
{
    select(KVNavTab::cleanup);
    viewModel_->startScan();
}

void AppRootView::showScreen()
{
    // A screen that sends the user to another (a scan button, "Open Apps
    // tab") hands the focus on to the new screen rather than to the tab bar.
    const bool focusInScreen = currentScreen_ && currentScreen_->isAncestorOf(window()->focusWidget());
    if (currentScreen_) {
        contentLayout->removeWidget(currentScreen_);
        currentScreen_->hide();
        // In a window on screen it goes once the switch has been painted.
        if (window()->isVisible())
            leftScreens << currentScreen_;
        else
            currentScreen_->deleteLater();
    }
    TabScreenProtocol* screen = takeScreen(selection_);
    currentScreen_ = screen ? screen->screenWidget() : nullptr;
    // A tab's appear action runs when it is chosen in a window on screen, and
    // for the first tab when the window appears. It runs before the feed, so
    // that what it reads at once (the disk's free space) is in the screen's
    // first frame instead of rolling in at the next.
    if (hasAppeared() && !appearWorkWaiting)
        tabAppeared(selection_);
    startFeed();
    if (currentScreen_) {
        contentLayout->addWidget(currentScreen_);
        // Fed while still hidden, a screen lays out its new figures once, as
        // it shows, instead of at the show and again for the feed (and at
        // once for each part the feed shows).
        screen->feed(inputs);
        // What the feed changed, the user never saw before: a kept spare
        // or a new screen shows its figures where they stand, never rolling
        // or growing in from what the screen held before (zeros, dashes,
        // the figures of when the spare was built). Only later changes move.
        settleMotions(currentScreen_);
        currentScreen_->show();
        // Laid out now rather than at the next turn of the event loop, and
        // what that layout set moving (columns, legend rows, cut texts)
        // settled and laid out in its turn: the first frame is the one the
        // screen keeps.
        layOutNow();
        if (settleMotions(currentScreen_))
            layOutNow();
        screen->feedShown(inputs);
    }
    // Once the window has painted the switch, the spares are built.
    if (QWidget* frame = window(); frame->isVisible())
        frame->installEventFilter(this);
    if (focusInScreen && currentScreen_) {
        const FocusKeeper* keeper = FocusKeeper::of(currentScreen_);
        QWidget* place = keeper ? keeper->place() : nullptr;
        (place ? place : currentScreen_.data())->setFocus(Qt::OtherFocusReason);
    }
}

void AppRootView::tabAppeared(KVNavTab tab)
{
    switch (tab) {
    case KVNavTab::overview:
    case KVNavTab::storage:
        appEnvironment.systemMonitor().refreshDiskSpace();
        break;
    case KVNavTab::largeFiles:
        largeFilesAppear();
        break;
    case KVNavTab::apps:
        appsAppear();
        break;
    case KVNavTab::cleanup:
        break;
    }
}

void AppRootView::largeFilesAppear()
{
    LargeFilesStore& store = appEnvironment.largeFiles();
    if (appEnvironment.settings().scansLargeFilesAutomatically()
        && std::holds_alternative<LargeFilesStore::Idle>(store.phase()) && !store.hasTask())
        store.rescan();
}

void AppRootView::appsAppear()
{
    InstalledAppsStore& store = appEnvironment.installedApps();
    if (std::holds_alternative<InstalledAppsStore::Idle>(store.phase()) && !store.hasTask())
        store.reload();
}

bool AppRootView::hasUpdatePending() const
{
    return feedTimer->isActive();
}

TabScreenProtocol* AppRootView::shownScreen() const
{
    return dynamic_cast<TabScreenProtocol*>(currentScreen_.data());
}

TabScreenProtocol* AppRootView::takeScreen(KVNavTab tab)
{
    TabScreenProtocol* spare = spares.take(tab);
    return spare ? spare : makeScreen(tab);
}

bool AppRootView::eventFilter(QObject* watched, QEvent* event)
{
    // The timer fires after the update request has been handled.
    if (event->type() == QEvent::UpdateRequest && watched == window()) {
        watched->removeEventFilter(this);
        spareTimer->start();
    }
    return QWidget::eventFilter(watched, event);
}

void AppRootView::setSparedTabs(QList<KVNavTab> tabs)
{
    spares.setSparedTabs(std::move(tabs));
    spareTimer->start();
}

void AppRootView::workAfterPaint()
{
    // The screens left go first, in a turn of their own.
    if (!leftScreens.isEmpty()) {
        for (const QPointer<QWidget>& left : std::exchange(leftScreens, {}))
            delete left.data();
        spareTimer->start();
        return;
    }
    buildSpare();
}

bool AppRootView::maySpare(KVNavTab tab) const
{
    // The Cleanup screen's spare follows the cleanup itself: none while work runs.
    return tab != selection_ && (tab != KVNavTab::cleanup || !viewModel_->hasWorkersRunning());
}

void AppRootView::buildSpare()
{
    // A view that is not on screen has no switch to make quick, and the
    // first frame comes before any spare. The next one in a later turn, so
    // that input and paints go between.
    if (isVisible() && firstFramePainted && spares.buildNext())
        spareTimer->start();
}

TabScreenProtocol* AppRootView::makeScreen(KVNavTab tab)
{
    switch (tab) {
    case KVNavTab::overview: {
        auto* overview = new OverviewView(OverviewData(), content);
        overview->setSegmentsSelectable(true);
        connect(overview, &OverviewView::scanRequested, this, &AppRootView::startScanFromOverview);
        connect(overview, &OverviewView::reviewRequested, this, [this] { select(KVNavTab::cleanup); });
        connect(overview, &OverviewView::segmentSelected, this, &AppRootView::openSegment);
        return overview;
    }
    case KVNavTab::largeFiles: {
        auto* largeFiles =
            new LargeFilesView(appEnvironment.desktop(), appEnvironment.clock(), appEnvironment.home(), content);
        LargeFilesStore& store = appEnvironment.largeFiles();
        CrossScreenActions& actions = appEnvironment.actions();
        connect(largeFiles, &LargeFilesView::rescanRequested, &store, &LargeFilesStore::rescan);
        connect(largeFiles, &LargeFilesView::excludeRequested, &actions, &CrossScreenActions::excludeLargeFile);
        // A move outlives the screen when the user leaves the tab: its outcome
        // is then the store's and the history's alone.
        connect(largeFiles, &LargeFilesView::trashRequested, this,
                [&actions, largeFiles](const QList<LargeFile>& files) {
                    actions.trashLargeFiles(files, largeFiles,
                                            [largeFiles, files](const FileActions::TrashOutcome& outcome) {
                                                largeFiles->finishTrash(files, outcome);
                                            });
                });
        connect(largeFiles, &LargeFilesView::selectionChangeRequested, &store, &LargeFilesStore::setSelection);
        return largeFiles;
    }
    case KVNavTab::apps: {
        auto* apps = new AppsView(appEnvironment.desktop(), appEnvironment.clock(), appEnvironment.home(), content);
        CrossScreenActions& actions = appEnvironment.actions();
        connect(apps, &AppsView::reloadRequested, &appEnvironment.installedApps(), &InstalledAppsStore::reload);
        // As for large files, the screen hears of the outcome only while it exists.
        connect(apps, &AppsView::uninstallRequested, this, [&actions, apps](const InstalledApp& app) {
            actions.uninstallApp(app, apps, [apps, app](const FileActions::TrashOutcome& outcome) {
                apps->finishUninstall(app, outcome);
            });
        });
        return apps;
    }
    case KVNavTab::cleanup:
        // The Cleanup screen watches the window's view model and the history itself.
        return new CleanupView(*viewModel_, appEnvironment.cleanupHistory(), appEnvironment.exclusions(),
                               appEnvironment.desktop(), appEnvironment.clock(), appEnvironment.home(), content);
    case KVNavTab::storage: {
        auto* storage =
            new StorageView(appEnvironment.desktop(), appEnvironment.clock(), appEnvironment.home(), content);
        connect(storage, &StorageView::focusedCategoryChanged, this, &AppRootView::setStorageFocus);
        connect(storage, &StorageView::refreshRequested, &appEnvironment.storageBreakdown(),
                &StorageBreakdownStore::refresh);
        connect(storage, &StorageView::openAppsRequested, this, [this] { select(KVNavTab::apps); });
        return storage;
    }
    }
    return nullptr;
}

void AppRootView::scheduleUpdate()
{
    if (feedTimer->isActive())
        return;
    const std::optional<qint64> sinceLast = lastFeed.isValid() ? std::optional(lastFeed.elapsed()) : std::nullopt;
    feedTimer->start(FramePace::delayAfter(sinceLast));
}

void AppRootView::feedScreen()
{
    startFeed();
    if (TabScreenProtocol* screen = shownScreen()) {
        screen->feed(inputs);
        screen->feedShown(inputs);
    }
}

void AppRootView::startFeed()
{
    // A switch feeds the new screen at once; what changes after waits for the next frame.
    feedTimer->stop();
    lastFeed.start();
    ++feedCount_;
}
