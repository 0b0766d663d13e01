#pragma once

#include <QDate>

// Where "today" comes from: the computer's date, or a fixed day in tests.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
};

class SystemClock : public Clock {
public:
    QDate today() const override { return QDate::currentDate(); }
};
