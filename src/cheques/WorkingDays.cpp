#include "WorkingDays.h"

#include <bitset>

namespace workdays {

namespace {

// The Julian calendar's date as a Julian day number.
qint64 julianCalendarDay(int year, int month, int day) {
    const int a = (14 - month) / 12;
    const qint64 y = qint64(year) + 4800 - a;
    const int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - 32083;
}

// The holidays of one year by day of the year (1 to 366).
using YearDays = std::bitset<367>;

YearDays holidaysOf(int year) {
    YearDays days;
    const auto mark = [&](const QDate& d) { days.set(size_t(d.dayOfYear())); };

    const QDate easter = orthodoxEaster(year);
    for (int i = -2; i <= 1; ++i) // Good Friday to Easter Monday
        mark(easter.addDays(i));

    const QDate fixed[] = {{year, 1, 1},  {year, 1, 2}, {year, 1, 7}, {year, 2, 15},
                           {year, 2, 16}, {year, 5, 1}, {year, 5, 2}, {year, 11, 11}};
    for (const QDate& d : fixed)
        mark(d);

    // A holiday on a Sunday frees the next working day, which is the next day
    // not already free: when the first of a two-day holiday falls on a
    // Sunday, the Monday is its second day anyway and the Tuesday is free
    // (1 January on a Sunday frees 3 January; 2 May on Easter Sunday, with
    // Easter Monday on 3 May, frees 4 May). So every fixed and Easter day is
    // marked before the free days are looked for. 7 January is never moved.
    for (const QDate& d : fixed) {
        if (d.dayOfWeek() != Qt::Sunday || (d.month() == 1 && d.day() == 7))
            continue;
        QDate free = d.addDays(1);
        while (free.dayOfWeek() >= Qt::Saturday || days.test(size_t(free.dayOfYear())))
            free = free.addDays(1);
        mark(free);
    }
    return days;
}

} // namespace

QDate orthodoxEaster(int year) {
    // Meeus' algorithm for Easter in the Julian calendar.
    const int a = year % 4, b = year % 7, c = year % 19;
    const int d = (19 * c + 15) % 30;
    const int e = (2 * a + 4 * b - d + 34) % 7;
    const int month = (d + e + 114) / 31;
    const int day = (d + e + 114) % 31 + 1;
    // The same day, counted as a day number, read in the calendar in use.
    return QDate::fromJulianDay(julianCalendarDay(year, month, day));
}

bool isPublicHoliday(const QDate& day) {
    if (!day.isValid())
        return false;
    // Lists are read by due date, so the next day asked about is mostly in
    // the same year.
    thread_local int cachedYear = 0;
    thread_local YearDays cached;
    if (day.year() != cachedYear) {
        cached = holidaysOf(day.year());
        cachedYear = day.year();
    }
    return cached.test(size_t(day.dayOfYear()));
}

bool isWorkingDay(const QDate& day) {
    return day.isValid() && day.dayOfWeek() < Qt::Saturday && !isPublicHoliday(day);
}

QDate onOrAfter(const QDate& day) {
    if (!day.isValid())
        return day;
    QDate d = day;
    while (!isWorkingDay(d))
        d = d.addDays(1);
    return d;
}

QDate after(const QDate& day, int n) {
    QDate d = day;
    for (int i = 0; i < n && d.isValid(); ++i)
        d = onOrAfter(d.addDays(1));
    return d;
}

} // namespace workdays
