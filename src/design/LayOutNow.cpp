#include "design/LayOutNow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace {

// Layouts that keep asking again (a scroll bar that comes and goes with the
// width it takes) are left to the event loop after this many passes.
constexpr int maximumPasses = 16;

// Counts the layout requests handed out.
class LayoutRequestCount : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        count += event->type() == QEvent::LayoutRequest;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void layOutNow()
{
    QCoreApplication* application = QCoreApplication::instance();
    LayoutRequestCount requests;
    application->installEventFilter(&requests);
    // Each pass hands out the requests posted before it; the ones it brings
    // wait for the next.
    for (int pass = 0; pass < maximumPasses; ++pass) {
        requests.count = 0;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (requests.count == 0)
            break;
    }
    application->removeEventFilter(&requests);
}
