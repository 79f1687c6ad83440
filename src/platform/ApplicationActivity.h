#pragma once

#include <QObject>

// The application becoming the active one and ceasing to be. This library
// has no window system; the application forwards its own state changes here
// (from QGuiApplication::applicationStateChanged) and tests emit them directly.
class ApplicationActivity : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void becameActive();
    void resignedActive();
};
