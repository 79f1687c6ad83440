#pragma once

#include <QString>
#include <variant>

// The outcome of cleaning one item: removed, left alone because a check
// refused it (with the reason), or failed (with a message for the user).
class CleanupItemStatus {
public:
    struct Success {
        friend bool operator==(const Success&, const Success&) = default;
    };
    struct Skipped {
        QString message;
        friend bool operator==(const Skipped&, const Skipped&) = default;
    };
    struct Failure {
        QString message;
        friend bool operator==(const Failure&, const Failure&) = default;
    };
    using Value = std::variant<Success, Skipped, Failure>;

    CleanupItemStatus(Success status) : value_(status) {}
    CleanupItemStatus(Skipped status) : value_(std::move(status)) {}
    CleanupItemStatus(Failure status) : value_(std::move(status)) {}

    static CleanupItemStatus success() { return Success{}; }
    static CleanupItemStatus skipped(QString message) { return Skipped{std::move(message)}; }
    static CleanupItemStatus failure(QString message) { return Failure{std::move(message)}; }

    const Value& value() const { return value_; }
    bool isSuccess() const { return std::holds_alternative<Success>(value_); }
    bool isSkipped() const { return std::holds_alternative<Skipped>(value_); }
    bool isFailure() const { return std::holds_alternative<Failure>(value_); }
    // The message of a skipped or failed item; empty for success.
    QString message() const;

    friend bool operator==(const CleanupItemStatus&, const CleanupItemStatus&) = default;

private:
    Value value_;
};
