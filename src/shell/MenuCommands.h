#pragma once

#include <QObject>
#include <QUrl>

// What the menus and the window keys ask the application to do. The menu
// actions of every window emit these signals; the application connects them
// to what it does (KuvroApp), a test to what it records.
class MenuCommands : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void newWindowRequested();
    void settingsRequested();
    void aboutRequested();
    void quitRequested();
    // A link to open in the browser.
    void linkRequested(const QUrl& url);
};
