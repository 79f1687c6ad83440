#pragma once

#include <QCoreApplication>
#include <QPointer>

// The application's one instance of `T` (a shared style, say): made on first
// use, owned by the application object and deleted with it.
template <typename T>
T* applicationInstance()
{
    static QPointer<T> instance;
    if (!instance) {
        instance = new T;
        instance->setParent(QCoreApplication::instance());
    }
    return instance;
}
