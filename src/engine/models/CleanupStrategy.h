#pragma once

#include <QString>
#include <optional>

// How the cleaner removes an item: to the user's Trash, or permanently.
class CleanupStrategy {
public:
    enum Value { moveToTrash, safeDelete };

    constexpr CleanupStrategy(Value value) : value_(value) {}

    // The strategy whose raw value equals `rawValue` exactly.
    static std::optional<CleanupStrategy> fromRawValue(QStringView rawValue);

    constexpr Value value() const { return value_; }
    QString rawValue() const;

    friend constexpr bool operator==(CleanupStrategy a, CleanupStrategy b) { return a.value_ == b.value_; }

private:
    Value value_;
};
