#pragma once

#include "Clock.h"

// A fixed day in the clock's place.
class FixedClock : public Clock {
public:
    explicit FixedClock(const QDate& day) : day_(day) {}
    QDate today() const override { return day_; }
    void set(const QDate& day) { day_ = day; }

private:
    QDate day_;
};
