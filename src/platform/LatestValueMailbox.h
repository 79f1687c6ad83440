#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

// The newest value a worker left for its owner's thread. A value put in
// replaces one not taken yet, so the owner sees only the latest; the worker
// asks the owner to take only while no take is due, so a burst of values
// costs one queued call. Copies share one box: the worker and the owner's
// queued take each hold one.
template <typename T>
class LatestValueMailbox {
public:
    // Any thread: leaves `value` in place of any not taken yet. True when the
    // owner is to be asked to take it (no take was due); the take is then due.
    bool put(T value) const
    {
        std::lock_guard lock(box->mutex);
        box->value = std::move(value);
        return !std::exchange(box->takeDue, true);
    }

    // The owner's thread: the value waiting, if any. After a value the take
    // stays due, for the owner looks again later (a frame on); when nothing
    // waits, the next put asks for a take again.
    std::optional<T> take() const
    {
        std::lock_guard lock(box->mutex);
        std::optional<T> value = std::exchange(box->value, std::nullopt);
        if (!value)
            box->takeDue = false;
        return value;
    }

private:
    struct Box {
        std::mutex mutex;
        std::optional<T> value;
        bool takeDue = false;
    };
    std::shared_ptr<Box> box = std::make_shared<Box>();
};
