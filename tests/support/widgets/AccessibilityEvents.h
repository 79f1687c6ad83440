#pragma once

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

// What the application tells assistive technology while it lives, with one
// active (as a screen reader makes it) or not, as asked; as it was before
// once it goes.
//  - Active: every accessibility event sent (Qt hands it to an update
//    handler only while one is active).
//  - Not active: every object of those watched whose accessible interface
//    Qt looked up, which it does for every event sent, listened to or not.
//
// Usage:
//   AccessibilityEvents events(false);
//   events.watch({&figure});
//   figure.setText("13%");
//   EXPECT_EQ(events.total(), 0);
class AccessibilityEvents {
public:
    explicit AccessibilityEvents(bool active) : wasActive(QAccessible::isActive())
    {
        sent().clear();
        platform()->setActive(active);
        QAccessible::installUpdateHandler(&record);
        QAccessible::installFactory(&lookedUp);
    }
    ~AccessibilityEvents()
    {
        QAccessible::removeFactory(&lookedUp);
        QAccessible::installUpdateHandler(nullptr);
        platform()->setActive(wasActive);
        watched().clear();
        sent().clear();
    }
    AccessibilityEvents(const AccessibilityEvents&) = delete;
    AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

    // Drops the interfaces Qt keeps for `objects`, so that the next lookup
    // of each shows (as an event of type InvalidEvent).
    void watch(std::initializer_list<QObject*> objects)
    {
        for (QObject* object : objects) {
            if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object))
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
            watched() << object;
        }
        sent().clear();
    }

    // The events of `type` sent about `object`.
    qsizetype count(const QObject* object, QAccessible::Event type) const
    {
        return std::count(sent().cbegin(), sent().cend(), std::pair(object, type));
    }
    // Every event sent, and every lookup of a watched object.
    qsizetype total() const { return sent().size(); }

private:
    static QPlatformAccessibility* platform() { return QGuiApplicationPrivate::platformIntegration()->accessibility(); }
    static QList<std::pair<const QObject*, QAccessible::Event>>& sent()
    {
        static QList<std::pair<const QObject*, QAccessible::Event>> events;
        return events;
    }
    static QList<const QObject*>& watched()
    {
        static QList<const QObject*> objects;
        return objects;
    }
    static void record(QAccessibleEvent* event) { sent().append({event->object(), event->type()}); }
    // Asked first for every interface Qt does not keep yet; leaves the
    // making to the others.
    static QAccessibleInterface* lookedUp(const QString&, QObject* object)
    {
        if (watched().contains(object))
            sent().append({object, QAccessible::InvalidEvent});
        return nullptr;
    }

    bool wasActive;
};
