#pragma once

#include "Money.h"

#include <QDate>
#include <QString>

// The display forms shared by every list, status text and message. Numbers use
// the default locale (the user's regional settings unless a test sets another).
namespace fmt {

// "#,##0.00": thousands grouped, two decimals.
QString money(double value);
QString money(Money value);
// "dd.mm.yyyy." as the lists show dates.
QString listDate(const QDate& date);
// "N." for the "Br." column.
QString rowNumber(int number);
// "dd.mm.yyyy", which a spreadsheet under Serbian settings reads as a date
// (with the lists' final dot it reads text).
QString sheetDate(const QDate& date);
// "da" / "ne" for a yes/no column in a spreadsheet.
QString yesNo(bool value);
// A comma-separated id list without blanks, for "in (...)".
template <class Ids> QString idList(const Ids& ids) {
    QString out;
    for (const auto id : ids) {
        if (!out.isEmpty())
            out += QLatin1Char(',');
        out += QString::number(id);
    }
    return out;
}
// `head` (ending in "in (") with the id list and the closing parenthesis.
template <class Ids> QString inList(const QString& head, const Ids& ids) {
    return head + idList(ids) + QStringLiteral(")");
}

} // namespace fmt
