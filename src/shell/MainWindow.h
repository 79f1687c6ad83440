#pragma once

#include "design/KVNavTab.h"
#include "shell/MainMenus.h"

#include <QMainWindow>

class AppEnvironment;
class AppRootView;
class MenuCommands;

// One main window: the system's frame titled "Kuvro", the menu bar and one
// AppRootView filling it on the app's dark background. Deleted when closed.
// Its root view appears when the window is first shown and disappears when
// the window closes; in between it is told each time the window leaves the
// screen (hidden, minimised) and comes back.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static inline const QString title = QStringLiteral("Kuvro");
    // The size a window opens at where the screen has room for it.
    static constexpr QSize preferredSize{1100, 760};

    // The menus emit their commands through `commands`.
    MainWindow(AppEnvironment& environment, const AppConfiguration& links, MenuCommands& commands,
               KVNavTab initialTab = KVNavTab::overview, QWidget* parent = nullptr);
    ~MainWindow() override;

    AppRootView* rootView() const { return rootView_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    AppRootView* rootView_;
};
