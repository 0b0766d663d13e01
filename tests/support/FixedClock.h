#pragma once

#include "Clock.h"

#include <QTime>

// A fixed day in the clock's place, at a fixed time of day (noon unless set).
class FixedClock : public Clock {
public:
    explicit FixedClock(const QDate& day) : day_(day) {}
    QDate today() const override { return day_; }
    QDateTime now() const override { return QDateTime(day_, time_); }
    void set(const QDate& day) { day_ = day; }
    void setTime(const QTime& time) { time_ = time; }

private:
    QDate day_;
    QTime time_{12, 0};
};
