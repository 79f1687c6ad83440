#include "shell/MainWindow.h"

#include "design/KVColor.h"
#include "shell/AppRootView.h"

#include <QCloseEvent>
#include <QEvent>
#include <QShowEvent>

MainWindow::MainWindow(AppEnvironment& environment, const AppConfiguration& links, const MainMenus::Commands& commands,
                       KVNavTab initialTab, QWidget* parent)
    : QMainWindow(parent), m_rootView(new AppRootView(environment, initialTab, this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, KVColor::background);
    setPalette(colors);
    setCentralWidget(m_rootView);
    resize(defaultWidth, defaultHeight);
    MainMenus::install(*this, links, commands);
}

MainWindow::~MainWindow() = default;

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    m_rootView->handleAppear();
    m_rootView->setOnScreen(!isMinimized());
}

void MainWindow::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    m_rootView->setOnScreen(false);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        m_rootView->setOnScreen(isVisible() && !isMinimized());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        m_rootView->handleDisappear();
}
