#pragma once

#include "Money.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <vector>

class RawPrinter;

// One row of the order query: the columns of the specification and what the
// query adds about its firm, drawee bank and receiving bank. Dates are whole
// days; the caller reads them from their stored form.
struct OrderRow {
    int id = 0;
    QString br; // the specification's number as the reference carries it
    int id_trasata = 0;
    int id_firme = 0;
    int id_prijemno = 0;
    QDate datum;
    Money vrednost;
    QDate dospece;
    QString firma;   // the firm's name
    QString oznaka;  // the mark of the firm's first business unit
    QString fadresa; // the firm's address
    QString br_rn;   // the firm's account
    QString mesto;   // the firm's place
    QString trasat;  // the drawee bank's name, place and account
    QString bmesto;
    QString bbr_rn;
    QString pm_mesto; // the receiving bank's place, account and name
    QString pm_br_rn;
    QString pm_banka;
};

// The options the matrix orders are printed with.
struct MatrixOrderOptions {
    QString printer;            // the printer chosen in StampacVir
    double levaMarigina = 0;    // left position, in columns
    double desnaMarigina = 0;   // right position, in columns
    QString svrhaPl;            // purpose of payment
    bool oznakaUPozivu = false; // the reference begins with the unit's mark
    bool brSpecUPozivu = true;  // the reference names the specification
};

// One payment order for the matrix printer.
class MatrixOrder {
public:
    QString payer1, payer2, payer3;
    QString purpose1, purpose2, purpose3;
    QString recipient1, recipient2, recipient3;
    QString paymentCode;
    QString currency;
    QString amount;
    QString payerAccount;
    QString payerModel;
    QString payerReference;
    QString recipientAccount;
    QString recipientModel;
    QString recipientReference;
    QString place;
    QDate date;
    QDate valueDate;
    QString printerName;
    int left = 0;  // L: columns before the left-hand fields
    int right = 0; // R: columns added to the right-hand fields' positions

    // Sends the page to printerName as one raw job; throws RawPrintError.
    void print(RawPrinter& printer, const QString& title) const;
};

// A position option as a number of columns: the whole part of its value.
int wholeColumns(double option);

// The recipient's reference: the unit's mark when oznakaUPozivu is on,
// followed by " spec.br." and the specification's number when brSpecUPozivu
// is on.
QString recipientReference(const QString& oznaka, const QString& br, bool oznakaUPozivu,
                           bool brSpecUPozivu);

// The order of one specification as the matrix printer gets it.
MatrixOrder matrixOrder(const OrderRow& row, const MatrixOrderOptions& options);

// The bytes of one printed order: the printer's set-up, twelve lines at
// fixed columns and a form feed. Every field is written in code page 850
// (toCp850); columns count the characters as printed.
QByteArray orderPage(const MatrixOrder& order);

// The title of the print job of a specification's order.
QString orderJobTitle(const OrderRow& row);

// Prints `copies` copies of every order, each copy a job of its own, in the
// order: first order, first order, second order, ...; nothing when copies is
// 0 or less. Returns the number of jobs sent; stops at the first job the
// printer refuses by throwing its RawPrintError.
int printOrders(RawPrinter& printer, const std::vector<OrderRow>& rows,
                const MatrixOrderOptions& options, int copies);
