#pragma once

#include <QDate>

// The days banks in Serbia work: Monday to Friday, except the public holidays
// on which no one works.
namespace workdays {

// Orthodox Easter Sunday of a year, as a date of the (Gregorian) calendar in
// use: the Julian calendar's Easter, moved by the calendars' difference in
// that year (13 days from 1900 to 2099, 14 from 2100 to 2199).
QDate orthodoxEaster(int year);

// 1 and 2 January, 7 January, 15 and 16 February, 1 and 2 May, 11 November,
// Orthodox Good Friday to Easter Monday, and the day that stands in for a
// holiday falling on a Sunday (none for 7 January).
bool isPublicHoliday(const QDate& day);

bool isWorkingDay(const QDate& day);

// The day itself when banks work on it, else the next day they do.
QDate onOrAfter(const QDate& day);

// The `n`-th working day after `day` (`day` itself for n = 0 or less).
QDate after(const QDate& day, int n);

} // namespace workdays
