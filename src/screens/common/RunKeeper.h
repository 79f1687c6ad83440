#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

// Keeps objects whose window has closed while work they must record is still
// going (a cleanup view model in the middle of a clean-up), and deletes each
// one once it says its work has ended. Lives as long as the process's
// application environment; destroying it deletes what it still keeps, whose
// destructors then wait for their work and record it.
//
// Usage: keeper.keep(std::move(viewModel), &CleaningViewModel::hasWorkersRunning,
//                    &CleaningViewModel::workersEnded);
class RunKeeper : public QObject {
    Q_OBJECT

public:
    explicit RunKeeper(QObject* parent = nullptr);
    ~RunKeeper() override;

    // Takes `owner`. When `isBusy` is false it is deleted at once; otherwise
    // it is kept until it emits `ended` with `isBusy` false, and deleted on
    // the next turn of the event loop (never inside its own signal).
    template <typename Owner, typename Signal>
    void keep(std::unique_ptr<Owner> owner, bool (Owner::*isBusy)() const, Signal ended)
    {
        if (!owner)
            return;
        Owner* raw = owner.get();
        if (!(raw->*isBusy)())
            return;
        raw->setParent(nullptr);
        kept.push_back(Entry{std::move(owner), {}});
        kept.back().connection = connect(raw, ended, this, [this, raw, isBusy] {
            if (!(raw->*isBusy)())
                release(raw);
        });
    }

    // The objects still kept.
    qsizetype keptCount() const { return qsizetype(kept.size()); }

signals:
    // An object has been deleted after its work ended.
    void released();

private:
    struct Entry {
        std::unique_ptr<QObject> owner;
        QMetaObject::Connection connection;
    };

    // Deletes `owner` on the next turn of the event loop.
    void release(QObject* owner);

    std::vector<Entry> kept;
};
