/*
 * Takes the two launch values out of the environment and checks each on its own, so a rejected
 * startup id does not cost a good activation token.
 */
#include "shell/LaunchActivation.h"

#include <QtGlobal>
#include <algorithm>

LaunchActivation::LaunchActivation(QByteArrayView startupId, QByteArrayView activationToken)
    : startupId_(acceptable(startupId)), activationToken_(acceptable(activationToken))
{
}

LaunchActivation LaunchActivation::takeFromEnvironment()
{
    // Both are copied before either variable is unset; an unset variable reads as an empty array,
    // which acceptable() turns into an absent value.
    const QByteArray startupId = qgetenv(startupIdVariable);
    const QByteArray activationToken = qgetenv(activationTokenVariable);
    qunsetenv(startupIdVariable);
    qunsetenv(activationTokenVariable);
    return LaunchActivation(startupId, activationToken);
}

std::optional<QByteArray> LaunchActivation::acceptable(QByteArrayView value)
{
    if (value.isEmpty() || value.size() > maximumLength)
        return std::nullopt;
    // '~' (0x7e) is the last character let through. A byte from 0x80 up fails either way: as a
    // signed char it is negative and below ' ', as an unsigned one it is above 0x7f.
    const bool plain = std::all_of(value.begin(), value.end(), [](char character) {
        return character > ' ' && character < '\x7f' && character != '"' && character != '\\';
    });
    if (!plain)
        return std::nullopt;
    return value.toByteArray();
}
