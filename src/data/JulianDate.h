#pragma once

#include <QDate>
#include <QVariant>

// Dates live in baza.db as floating-point Julian day numbers: the day count
// since 30 December 1899 plus 2415018.5 (1 January 2018 is 2458119.5).
namespace julian {

// The day that day count 0 stands for; also what an empty date reads as.
QDate zeroDay();

double fromDate(const QDate& date);

// A stored number: above 1721059.5 it is a Julian day number, otherwise a day
// count since 30 December 1899. Any time of day is dropped.
QDate fromNumber(double value);

// A stored text: ISO 8601 "yyyy-mm-dd", optionally followed by a blank and
// "hh:mm:ss". Anything else reads as the zero day.
QDate fromText(const QString& text);

} // namespace julian
