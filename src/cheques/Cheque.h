#pragma once

#include "Money.h"

#include <QDate>
#include <QString>

// One cheque as a list row holds it. The cheque register fills every field;
// the cheque list of a specification fills id, iznos and id_spec.
struct Cheque {
    qint32 id = 0;
    qint32 id_firme = 0;
    qint32 id_radnje = -1;
    qint32 id_banke = 0;
    qint32 id_spec = 0;
    bool realizovano = false;
    QDate d_realizacije;
    QDate d_prijema;
    QDate d_dospeca;
    Money iznos;
    QString ser_br;
    QString br_rn;
    QString firma;  // name of the firm
    QString oznaka; // code of the business unit
};

// A row of the cheque list: the cheque, the number it got when it was added
// (kept when other rows go) and its check mark.
struct ChequeRow {
    Cheque cek;
    int number = 0;
    bool checked = false;
};
