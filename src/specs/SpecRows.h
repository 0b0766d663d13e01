#pragma once

#include "Cheque.h"
#include "Money.h"

#include <QDate>
#include <QString>

// The record of a row of the specification list.
struct SpecRecord {
    Money value; // vrednost
    qint32 id = 0;
};

// A row of the specification list: the record and what the row shows.
struct SpecRow {
    SpecRecord spec;
    int number = 0; // position in the query result, from 1
    QDate datum;
    QString br;
    QString firma;
    QString trasat;
    QString pmBanka;
    // Its cheques the bank returned: how many, and their sum.
    int returnedCount = 0;
    Money returnedAmount;
};

// A row of the cheque list of one specification.
struct SpecChequeRow {
    Cheque cek;
    int number = 0;
    QDate returned; // the day the bank returned it; none while it is not
};
