#pragma once

#include <QMetaObject>
#include <QObject>
#include <functional>

// Hands work from any thread to the thread of a context object (the main
// thread for every store and view model). Calls posted from one thread run in
// the order they were posted; a call whose context is destroyed first is
// dropped, so a report never reaches an owner that is gone.
namespace MainThread {

inline void post(QObject* context, std::function<void()> call)
{
    if (!context)
        return;
    QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
}

} // namespace MainThread
