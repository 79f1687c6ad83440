#include "shell/MainWindow.h"

#include "design/KVColor.h"
#include "shell/AppRootView.h"

#include <QCloseEvent>
#include <QEvent>
#include <QShowEvent>

MainWindow::MainWindow(AppEnvironment& environment, const AppConfiguration& links, MenuCommands& commands,
                       KVNavTab initialTab, QWidget* parent)
    : QMainWindow(parent), root(new AppRootView(environment, initialTab, this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, KVColor::background);
    setPalette(colors);
    setCentralWidget(root);
    resize(preferredSize);
    MainMenus::install(*this, links, commands);
}

MainWindow::~MainWindow() = default;

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    root->handleAppear();
    root->setOnScreen(!isMinimized());
}

void MainWindow::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    root->setOnScreen(false);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        root->setOnScreen(isVisible() && !isMinimized());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        root->handleDisappear();
}
