#pragma once

#include <QList>
#include <memory>
#include <mutex>
#include <utility>

// Reports a worker makes for its owner's thread, handed over in batches:
// the worker asks the owner to take them only while no take is due, and
// every report that arrives before the owner takes joins the batch, so a
// burst costs one queued call and nothing is lost. Copies share one batch.
template <typename T>
class ReportBatch {
public:
    // Any thread: adds `report`. True when the owner is to be asked to take
    // the batch (no take was due); the take is then due.
    bool add(T report) const
    {
        std::lock_guard lock(box->mutex);
        box->reports.append(std::move(report));
        return !std::exchange(box->takeDue, true);
    }

    // The owner's thread: every report added since the last take, in order.
    // The next add asks for a take again.
    QList<T> take() const
    {
        std::lock_guard lock(box->mutex);
        box->takeDue = false;
        return std::exchange(box->reports, {});
    }

private:
    struct Box {
        std::mutex mutex;
        QList<T> reports;
        bool takeDue = false;
    };
    std::shared_ptr<Box> box = std::make_shared<Box>();
};
