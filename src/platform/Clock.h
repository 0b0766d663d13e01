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

class FixedClock : public Clock {
public:
    explicit FixedClock(const QDate& day) : day_(day) {}
    QDate today() const override { return day_; }
    void set(const QDate& day) { day_ = day; }

private:
    QDate day_;
};
