#pragma once

#include <QDate>
#include <QDateTime>

// Where "today" comes from: the computer's date, or a fixed day in tests.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
    // The local date and time (the names of the copies of the database).
    virtual QDateTime now() const = 0;
};

class SystemClock : public Clock {
public:
    QDate today() const override { return QDate::currentDate(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
