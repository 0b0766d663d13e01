#pragma once

#include "Cheque.h"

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
};

// A row of the cheque list of one specification.
struct SpecChequeRow {
    Cheque cek;
    int number = 0;
};
