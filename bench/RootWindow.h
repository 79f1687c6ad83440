#pragma once

#include "design/KVNavTab.h"
#include "shell/AppEnvironment.h"
#include "shell/AppRootView.h"

#include <QWidget>

// A window of the size a user has, showing a root view on `tab`: shown and
// appeared on construction, disappeared on destruction.
struct RootWindow {
    QWidget frame;
    AppRootView* root;

    RootWindow(AppEnvironment& environment, KVNavTab tab) : root(new AppRootView(environment, tab, &frame))
    {
        frame.resize(1100, 760);
        root->resize(frame.size());
        frame.show();
        root->handleAppear();
    }
    ~RootWindow() { root->handleDisappear(); }
};
