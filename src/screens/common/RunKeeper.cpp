/*
 * Kept objects go either singly, from a queued call after their work ends, or together in the
 * destructor.
 */
#include "RunKeeper.h"

RunKeeper::RunKeeper(QObject* parent) : QObject(parent) {}

RunKeeper::~RunKeeper()
{
    // Disconnecting everything first keeps a signal emitted during the teardown from calling back
    // into a half-destroyed owner.
    for (Entry& entry : kept)
        disconnect(entry.connection);
    // Newest first, the way they would have been torn down with their windows.
    while (!kept.empty())
        kept.pop_back();
}

void RunKeeper::release(QObject* owner)
{
    QMetaObject::invokeMethod(
        this,
        [this, owner] {
            // Searching by address makes a second queued release of the same owner find nothing
            // and do nothing.
            for (auto entry = kept.begin(); entry != kept.end(); ++entry) {
                if (entry->owner.get() == owner) {
                    disconnect(entry->connection);
                    kept.erase(entry);
                    emit released();
                    return;
                }
            }
        },
        Qt::QueuedConnection);
}
