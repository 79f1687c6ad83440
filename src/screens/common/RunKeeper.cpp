#include "RunKeeper.h"

RunKeeper::RunKeeper(QObject* parent) : QObject(parent) {}

RunKeeper::~RunKeeper()
{
    for (Entry& entry : m_kept)
        disconnect(entry.connection);
    // Newest first, the way they would have been torn down with their windows.
    while (!m_kept.empty())
        m_kept.pop_back();
}

void RunKeeper::release(QObject* owner)
{
    QMetaObject::invokeMethod(
        this,
        [this, owner] {
            for (auto entry = m_kept.begin(); entry != m_kept.end(); ++entry) {
                if (entry->owner.get() == owner) {
                    disconnect(entry->connection);
                    m_kept.erase(entry);
                    emit released();
                    return;
                }
            }
        },
        Qt::QueuedConnection);
}
