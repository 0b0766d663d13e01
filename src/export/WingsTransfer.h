#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <vector>

class Query;

// The transfer text the Wings accounting program imports: one block of 56
// lines per cheque, every line ended by CR LF. The text is made as UTF-8
// bytes, which is what the clipboard carries as plain text; a selection of
// many thousand cheques is tens of megabytes, half of what it would be as a
// string of the toolkit.
namespace wings {

struct Cheque {
    QString partner; // the unit's partner name in Wings (ozn_wings)
    double amount = 0;
};

// The amount as the "pot=" line carries it: rounded to two decimals, a point
// as the decimal separator and no grouping, whatever the user's locale.
QString amountText(double amount);

// Appends the block of one cheque.
void appendBlock(QByteArray& out, QStringView partner, double amount);

// The blocks of the given cheques, in their order.
QByteArray transferText(const std::vector<Cheque>& cheques);

// The cheques of the given specifications, read through the query in the
// order the database returns them. No ids: an empty text.
QByteArray transferTextOf(Query& upit, const std::vector<int>& specIds);

} // namespace wings
