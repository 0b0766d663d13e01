#pragma once

#include "Cheque.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// The rules a cheque's amount and a series of cheques follow, without
// widgets or database.

// Why the amount cannot be taken ("Iznos čeka mora biti veći od nule!", or
// the range of the limits), or nothing when it is above zero and within the
// limits (both limits allowed).
std::optional<QString> amountRefusal(Money amount, double limitMin, double limitMax);

// How many cheques a series has.
constexpr int kSeriesMin = 2;
constexpr int kSeriesMax = 24;

// The serial number `steps` places after `first`: the digits at its end
// counted up, keeping everything before them and the width of the number
// (its zeros in front); the number grows by a digit only when it must
// (J0099999, J0100000; A9, A10). Blanks at either end are no part of the
// serial number. Nothing when it does not end in a digit.
std::optional<QString> serialAfter(const QString& first, int steps);

// The due date `months` months after `first`, on the same day of the month,
// or on the month's last day where that day does not exist (31 January,
// 28 or 29 February, 31 March).
QDate monthlyDue(const QDate& first, int months);

// `count` cheques like `first`, with serial numbers counted up from its own
// and monthly due dates from its own; nothing when its serial number cannot
// be counted.
std::optional<std::vector<Cheque>> chequeSeries(const Cheque& first, int count);
