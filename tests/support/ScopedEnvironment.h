#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

// Sets (or unsets) an environment variable for the life of the value and
// puts the old value back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<QByteArray>& value) : variable(name)
    {
        if (qEnvironmentVariableIsSet(name))
            old = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (old)
            qputenv(variable, *old);
        else
            qunsetenv(variable);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* variable;
    std::optional<QByteArray> old;
};
