#include "shell/MainWindow.h"

#include "design/KVColor.h"
#include "design/KVScrollIndicators.h"
#include "shell/AppRootView.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMenuBar>
#include <QScrollArea>
#include <QShowEvent>

MainWindow::MainWindow(AppEnvironment& environment, const AppConfiguration& links, MenuCommands& commands,
                       KVNavTab initialTab, QWidget* parent)
    : QMainWindow(parent), rootView_(new AppRootView(environment, initialTab, this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, KVColor::background);
    setPalette(colors);
    // On a screen too small for the root view's minimum the window fits the
    // screen and the root view scrolls inside it; elsewhere the scroll area
    // is the root view's size and shows no bars.
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setPalette(colors);
    scroller->viewport()->setAutoFillBackground(false);
    KVScrollIndicators::apply(scroller);
    // No focus stop of its own: Tab goes on to the controls inside.
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidget(rootView_);
    setCentralWidget(scroller);
    resize(preferredSize);
    MainMenus::install(*this, links, commands);
    // The window's own minimum is the root view's and the menu bar's, as if
    // nothing scrolled: TopLevelWindow::place lowers it where the screen is smaller.
    setMinimumSize(rootView_->minimumSize() + QSize(0, menuBar()->sizeHint().height()));
}

MainWindow::~MainWindow() = default;

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    rootView_->handleAppear();
    rootView_->setOnScreen(!isMinimized());
}

void MainWindow::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    rootView_->setOnScreen(false);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        rootView_->setOnScreen(isVisible() && !isMinimized());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        rootView_->handleDisappear();
}
