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

    CleanupItemStatus(Success status) : m_value(status) {}
    CleanupItemStatus(Skipped status) : m_value(std::move(status)) {}
    CleanupItemStatus(Failure status) : m_value(std::move(status)) {}

    static CleanupItemStatus success() { return Success{}; }
    static CleanupItemStatus skipped(QString message) { return Skipped{std::move(message)}; }
    static CleanupItemStatus failure(QString message) { return Failure{std::move(message)}; }

    const Value& value() const { return m_value; }
    bool isSuccess() const { return std::holds_alternative<Success>(m_value); }
    bool isSkipped() const { return std::holds_alternative<Skipped>(m_value); }
    bool isFailure() const { return std::holds_alternative<Failure>(m_value); }
    // The message of a skipped or failed item; empty for success.
    QString message() const;

    friend bool operator==(const CleanupItemStatus&, const CleanupItemStatus&) = default;

private:
    Value m_value;
};
