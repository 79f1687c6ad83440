#pragma once

#include <QDateTime>

// A wall-clock time in the local time zone (the tests run in Europe/Berlin).
inline QDateTime local(int year, int month, int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}
