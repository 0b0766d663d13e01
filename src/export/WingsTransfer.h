#pragma once

#include <QString>
#include <QStringView>
#include <vector>

class Query;

// The transfer text the Wings accounting program imports: one block of 56
// lines per cheque, every line ended by CR LF.
namespace wings {

struct Cheque {
    QString partner; // the unit's partner name in Wings (ozn_wings)
    double amount = 0;
};

// The amount as the "pot=" line carries it: rounded to two decimals, a point
// as the decimal separator and no grouping, whatever the user's locale.
QString amountText(double amount);

// Appends the block of one cheque.
void appendBlock(QString& out, QStringView partner, double amount);

// The blocks of the given cheques, in their order.
QString transferText(const std::vector<Cheque>& cheques);

// The cheques of the given specifications, read through the query in the
// order the database returns them. No ids: an empty text.
QString transferTextOf(Query& upit, const std::vector<int>& specIds);

} // namespace wings
