#include "shell/AppRootView.h"

#include "design/KVColor.h"
#include "design/KVNavBar.h"
#include "screens/apps/AppsView.h"
#include "screens/largefiles/LargeFilesView.h"
#include "screens/cleanup/CleaningViewModel.h"
#include "screens/cleanup/CleanupView.h"
#include "screens/overview/OverviewView.h"
#include "screens/storage/StorageView.h"
#include "platform/HomeFolder.h"
#include "shell/AppEnvironment.h"
#include "shell/CrossScreenActions.h"
#include "shell/RootScreenData.h"
#include "shell/RootTopBar.h"

#include <QMetaObject>
#include <QVBoxLayout>

AppRootView::AppRootView(AppEnvironment& environment, KVNavTab initialTab, QWidget* parent)
    : QWidget(parent)
    , m_environment(environment)
    , m_viewModel(makeViewModel())
    , m_selection(initialTab)
    , m_topBar(new RootTopBar(initialTab, this))
    , m_content(new QWidget(this))
    , m_contentLayout(new QVBoxLayout(m_content))
{
    setMinimumSize(minimumContentWidth, minimumContentHeight);
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, KVColor::background);
    setPalette(colors);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_topBar);
    layout->addWidget(m_content, 1);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);

    m_topBar->navBar()->onSelectionChange = [this](KVNavTab tab) { select(tab); };

    // Each change concerns the screens that show it; the others are not fed.
    const auto changed = [this](std::initializer_list<KVNavTab> tabs) {
        return [this, concerned = QList<KVNavTab>(tabs)] {
            if (concerned.contains(m_selection))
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
    connect(m_viewModel.get(), &CleaningViewModel::lastScanResultWritten, this, [this, overview] {
        m_reclaimable.reset();
        overview();
    });
    connect(m_viewModel.get(), &CleaningViewModel::stateChanged, this, [this] { handleStateChange(); });

    showScreen();
}

AppRootView::~AppRootView()
{
    // A view destroyed without being closed still gives its monitor start back.
    handleDisappear();
    // The screens (the Cleanup screen refers to the view model) go before
    // the view model is handed on.
    delete m_content;
    m_content = nullptr;
    disconnect(m_viewModel.get(), nullptr, this, nullptr);
    m_environment.keeper().keep(std::move(m_viewModel), &CleaningViewModel::hasWorkersRunning,
                                &CleaningViewModel::workersEnded);
}

std::unique_ptr<CleaningViewModel> AppRootView::makeViewModel()
{
    AppSettings& settings = m_environment.settings();
    // Each scan is built from the settings of its moment.
    return std::make_unique<CleaningViewModel>([&settings] { return settings.makeScanService(); },
                                               m_environment.cleanerService(), m_environment.diskSpaceService(),
                                               m_environment.cleanupHistory(), &m_environment.exclusions());
}

void AppRootView::handleStateChange()
{
    // A finished clean-up changed the disk: read it again and measure anew.
    if (m_viewModel->state().is<CleaningState::Completed>()) {
        m_environment.systemMonitor().refreshDiskSpace();
        m_environment.storageBreakdown().refresh();
    }
}

KVNavBar* AppRootView::navBar() const
{
    return m_topBar->navBar();
}

void AppRootView::select(KVNavTab tab)
{
    if (tab == m_selection)
        return;
    m_selection = tab;
    m_topBar->navBar()->setSelection(tab);
    showScreen();
}

void AppRootView::setStorageFocus(std::optional<StorageCategory> category)
{
    if (m_storageFocus == category)
        return;
    m_storageFocus = category;
    scheduleUpdate();
}

void AppRootView::handleAppear()
{
    if (m_appeared)
        return;
    m_appeared = true;
    setOnScreen(true);
    if (m_environment.settings().measuresStorageAtLaunch())
        m_environment.storageBreakdown().measureIfNeeded(measurementMaxAgeSeconds);
    tabAppeared(m_selection);
}

void AppRootView::handleDisappear()
{
    if (!m_appeared || m_disappeared)
        return;
    setOnScreen(false);
    m_disappeared = true;
}

void AppRootView::setOnScreen(bool onScreen)
{
    if (onScreen == m_onScreen || !hasAppeared())
        return;
    m_onScreen = onScreen;
    if (onScreen)
        m_environment.systemMonitor().start();
    else
        m_environment.systemMonitor().stop();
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
    m_viewModel->startScan();
}

void AppRootView::showScreen()
{
    if (m_screen) {
        m_contentLayout->removeWidget(m_screen);
        m_screen->hide();
        m_screen->deleteLater();
    }
    m_screen = makeScreen(m_selection);
    if (m_screen)
        m_contentLayout->addWidget(m_screen);
    feedScreen();
    // A tab's appear action runs when it is chosen in a window on screen, and
    // for the first tab when the window appears.
    if (hasAppeared())
        tabAppeared(m_selection);
}

void AppRootView::tabAppeared(KVNavTab tab)
{
    switch (tab) {
    case KVNavTab::overview:
    case KVNavTab::storage:
        m_environment.systemMonitor().refreshDiskSpace();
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
    LargeFilesStore& store = m_environment.largeFiles();
    if (m_environment.settings().scansLargeFilesAutomatically()
        && std::holds_alternative<LargeFilesStore::Idle>(store.phase()) && !store.hasTask())
        store.rescan();
}

void AppRootView::appsAppear()
{
    InstalledAppsStore& store = m_environment.installedApps();
    if (std::holds_alternative<InstalledAppsStore::Idle>(store.phase()) && !store.hasTask())
        store.reload();
}

QWidget* AppRootView::makeScreen(KVNavTab tab)
{
    switch (tab) {
    case KVNavTab::overview: {
        auto* overview = new OverviewView(OverviewData(), m_content);
        overview->onScan = [this] { startScanFromOverview(); };
        overview->onReview = [this] { select(KVNavTab::cleanup); };
        overview->setOnSelectSegment([this](const QString& identifier) { openSegment(identifier); });
        return overview;
    }
    case KVNavTab::largeFiles: {
        auto* largeFiles = new LargeFilesView(m_environment.desktop(), Clock::system(), HomeFolder::path(), m_content);
        LargeFilesStore& store = m_environment.largeFiles();
        CrossScreenActions& actions = m_environment.actions();
        largeFiles->onRescan = [&store] { store.rescan(); };
        largeFiles->onExclude = [&actions](const LargeFile& file) { actions.excludeLargeFile(file); };
        largeFiles->onTrash = [&actions, largeFiles](const QList<LargeFile>& files, TrashCompletion done) {
            actions.trashLargeFiles(files, largeFiles, std::move(done));
        };
        largeFiles->onSelectionChange = [&store](const QSet<FilePath>& selection) { store.setSelection(selection); };
        return largeFiles;
    }
    case KVNavTab::apps: {
        auto* apps = new AppsView(m_environment.desktop(), Clock::system(), HomeFolder::path(), m_content);
        InstalledAppsStore& store = m_environment.installedApps();
        CrossScreenActions& actions = m_environment.actions();
        apps->onReload = [&store] { store.reload(); };
        apps->onUninstall = [&actions, apps](const InstalledApp& app, TrashCompletion done) {
            actions.uninstallApp(app, apps, std::move(done));
        };
        return apps;
    }
    case KVNavTab::cleanup:
        // The Cleanup screen watches the window's view model and the history itself.
        return new CleanupView(*m_viewModel, m_environment.cleanupHistory(), m_environment.exclusions(),
                               m_environment.desktop(), m_content);
    case KVNavTab::storage: {
        auto* storage = new StorageView(m_environment.desktop(), Clock::system(), m_content);
        StorageBreakdownStore& breakdown = m_environment.storageBreakdown();
        storage->onFocusedCategoryChange = [this](std::optional<StorageCategory> category) {
            setStorageFocus(category);
        };
        storage->onRefresh = [&breakdown] { breakdown.refresh(); };
        storage->onOpenApps = [this] { select(KVNavTab::apps); };
        return storage;
    }
    }
    return nullptr;
}

void AppRootView::scheduleUpdate()
{
    if (m_updateScheduled)
        return;
    m_updateScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_updateScheduled = false;
            feedScreen();
        },
        Qt::QueuedConnection);
}

void AppRootView::feedScreen()
{
    ++m_feedCount;
    if (auto* overview = qobject_cast<OverviewView*>(m_screen.data())) {
        if (!m_reclaimable) {
            const std::optional<ScanResult>& last = m_viewModel->lastScanResult();
            m_reclaimable = last ? std::optional(RootScreenData::reclaimable(*last)) : std::nullopt;
        }
        overview->setData(RootScreenData::overviewData(m_environment, *m_reclaimable, QDateTime::currentDateTimeUtc()));
    } else if (auto* storage = qobject_cast<StorageView*>(m_screen.data())) {
        storage->setData(RootScreenData::storageData(m_environment));
        storage->setFocusedCategory(m_storageFocus);
    } else if (auto* largeFiles = qobject_cast<LargeFilesView*>(m_screen.data())) {
        const LargeFilesStore& store = m_environment.largeFiles();
        largeFiles->setInputs(store.phase(), store.files(), store.unreadableFolders(), store.selection());
    } else if (auto* apps = qobject_cast<AppsView*>(m_screen.data())) {
        const InstalledAppsStore& store = m_environment.installedApps();
        apps->setInputs(store.phase(), store.apps());
    }
}
