#pragma once

#include "engine/models/CleaningProgress.h"
#include "engine/models/CleanupSummary.h"
#include "engine/models/ScanProgress.h"
#include "engine/models/ScanResult.h"

#include <variant>

// The phase of the Cleanup screen, with each phase's data. Two states are
// equal when they are the same phase with equal data; items compare by id and
// path only, so a change of selection alone leaves a state equal to the one
// before (observers that react to a changed state do not see it).
class CleaningState {
public:
    // A scan runs; its latest report.
    struct Scanning {
        ScanProgress progress;
        friend bool operator==(const Scanning&, const Scanning&) = default;
    };
    // The scan has finished; its findings are under review, the selection in
    // the items' flags.
    struct Results {
        ScanResult result;
        friend bool operator==(const Results&, const Results&) = default;
    };
    // The same findings while the confirmation is shown over them.
    struct Confirming {
        ScanResult result;
        friend bool operator==(const Confirming&, const Confirming&) = default;
    };
    // A clean-up runs: its plan and the item results so far.
    struct Cleaning {
        CleaningProgress progress;
        friend bool operator==(const Cleaning&, const Cleaning&) = default;
    };
    // The clean-up has finished.
    struct Completed {
        CleanupSummary summary;
        friend bool operator==(const Completed&, const Completed&) = default;
    };
    // Idle: at first, after Cancel, after a failed scan and after Done.
    struct Ready {
        friend bool operator==(const Ready&, const Ready&) = default;
    };

    using Value = std::variant<Scanning, Results, Confirming, Cleaning, Completed, Ready>;

    CleaningState() : value_(Ready{}) {}
    CleaningState(Scanning state) : value_(std::move(state)) {}
    CleaningState(Results state) : value_(std::move(state)) {}
    CleaningState(Confirming state) : value_(std::move(state)) {}
    CleaningState(Cleaning state) : value_(std::move(state)) {}
    CleaningState(Completed state) : value_(std::move(state)) {}
    CleaningState(Ready state) : value_(state) {}

    const Value& value() const { return value_; }

    template <typename Phase>
    bool is() const
    {
        return std::holds_alternative<Phase>(value_);
    }
    // The phase's data when the state is that phase, else nullptr.
    template <typename Phase>
    const Phase* as() const
    {
        return std::get_if<Phase>(&value_);
    }
    // The same, to change in place (a selection change, without a copy).
    template <typename Phase>
    Phase* as()
    {
        return std::get_if<Phase>(&value_);
    }

    // The findings under review: those of Results or of Confirming.
    const ScanResult* reviewedResult() const;

    friend bool operator==(const CleaningState&, const CleaningState&) = default;

private:
    Value value_;
};
