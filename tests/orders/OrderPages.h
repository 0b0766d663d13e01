#pragma once

#include "Golden.h"
#include "MatrixOrder.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <vector>

// The orders whose pages are kept in golden/, and helpers to compare pages.
namespace orderpages {

// The amounts of the golden pages are written under the Serbian (Latin)
// regional settings: "." groups thousands, "," separates the decimals.
inline QLocale serbian() {
    return QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia);
}

// The default purpose of payment: its seventh letter is the Cyrillic A.
inline QString defaultPurpose() {
    return QString::fromUtf8("NAPLAT\xD0\x90 \xC4\x8C"
                             "EKOVA GRA\xC4\x90"
                             "ANA");
}

// Default positions, both parts of the reference, the default purpose.
inline MatrixOrderOptions defaultOptions() {
    MatrixOrderOptions o;
    o.printer = QStringLiteral("Matricni");
    o.svrhaPl = defaultPurpose();
    o.oznakaUPozivu = true;
    o.brSpecUPozivu = true;
    return o;
}

inline OrderRow row(int id, const char* br, const char* trasat, const char* bmesto,
                    const char* bbrRn, const char* firma, const char* fadresa, const char* mesto,
                    const char* brRn, double vrednost, QDate datum, QDate dospece) {
    OrderRow r;
    r.id = id;
    r.br = QString::fromUtf8(br);
    r.id_trasata = 10 + id;
    r.id_firme = 1;
    r.id_prijemno = 2;
    r.trasat = QString::fromUtf8(trasat);
    r.bmesto = QString::fromUtf8(bmesto);
    r.bbr_rn = QString::fromUtf8(bbrRn);
    r.firma = QString::fromUtf8(firma);
    r.fadresa = QString::fromUtf8(fadresa);
    r.mesto = QString::fromUtf8(mesto);
    r.br_rn = QString::fromUtf8(brRn);
    r.oznaka = QStringLiteral("C1");
    r.vrednost = Money::fromDinars(vrednost);
    r.datum = datum;
    r.dospece = dospece;
    r.pm_banka = QStringLiteral("Prijemna banka");
    r.pm_mesto = QStringLiteral("Beograd");
    r.pm_br_rn = QStringLiteral("908-0000000000001-11");
    return r;
}

// Three orders of one firm printed with defaultOptions(), kept as
// golden/default-1.prn .. default-3.prn:
//   1: plain ASCII names, amount with thousands, a value date that prints;
//   2: Serbian letters in the drawee bank and its place "Čačak" (the code
//      stays at column 43) and in the firm's place "Niš", a value date of
//      1 January 2000 (not printed), an amount rounded half up;
//   3: everything in Cyrillic, digraph letters in the firm's name and
//      address, no value date.
inline std::vector<OrderRow> defaultRows() {
    return {
        row(1, "1", "Komercijalna banka a.d.", "Beograd", "205-0000000000001-23", "Alfa d.o.o.",
            "Kneza Milosa 12", "Novi Sad", "160-0000000123456-78", 1234567.891, QDate(2025, 1, 15),
            QDate(2025, 2, 3)),
        row(2, "2", "Banka Poštanska štedionica", "Čačak", "200-0000000000002-34", "Alfa d.o.o.",
            "Kneza Miloša 12", "Niš", "160-0000000123456-78", 0.125, QDate(2025, 3, 1),
            QDate(2000, 1, 1)),
        row(3, "3", "Ђердап банка", "Зајечар", "325-0000000000003-45", "Љубичица доо",
            "Џона Кенедија 7", "Ниш", "160-0000000654321-09", 98765.4, QDate(2025, 12, 31),
            QDate()),
    };
}

inline QByteArray defaultPage(int i) {
    return golden::read(QStringLiteral("orders/golden/default-%1.prn").arg(i));
}

// golden/shifted.prn: left position 5.9 and right position 2.5 (5 and 2
// columns), only the specification's number in the reference, a drawee
// place longer than R + 43 that pushes the code right, Cyrillic digraph
// letters in the firm's name, a negative amount.
inline MatrixOrderOptions shiftedOptions() {
    MatrixOrderOptions o;
    o.printer = QStringLiteral("Matricni");
    o.levaMarigina = 5.9;
    o.desnaMarigina = 2.5;
    o.svrhaPl = QString::fromUtf8("Uplata pazara - Ђачки дом");
    o.oznakaUPozivu = false;
    o.brSpecUPozivu = true;
    return o;
}

inline OrderRow shiftedRow() {
    OrderRow r = row(17, "17", "Banca Intesa", "Opština Savski venac, Ulica Nemanjina 4, Beograd",
                     "160-0000000000004-56", "Њива и Џак", "Bulevar oslobođenja 1", "Kragujevac",
                     "170-0000000000005-67", -1500, QDate(2024, 12, 20), QDate(2024, 12, 31));
    r.oznaka = QStringLiteral("C7");
    return r;
}

} // namespace orderpages
