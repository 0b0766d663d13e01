#pragma once

#include "Cheque.h"
#include "ListEntry.h"

#include <QVector>
#include <functional>
#include <vector>

// Where the cheque register has a cheque entered or corrected: the cheque
// dialog on the screen, a script in the tests. The entry checks what is
// typed and saves it through the register's steps; the register decides
// what is stored and shows it.
class ChequeEntry {
public:
    virtual ~ChequeEntry() = default;

    // The register's steps. Each stores what was entered (the dialog's
    // values: firm, unit, bank, amount, dates, serial number and account)
    // and says whether it did: false when the user chose not to (the cheque
    // is already in the register), and the entry then stays as it was
    // typed. A database error is thrown, for the error boundary the entry's
    // OK runs in.
    struct Steps {
        std::function<bool(const Cheque& entered)> save;
        // A whole series at once; empty where none is offered (corrections).
        std::function<bool(const std::vector<Cheque>& series)> saveSeries = {};
    };

    // What a new cheque starts from: the firm and bank entries of the
    // register's filter ("<sve>" first), the firm and unit remembered from
    // the last new cheque and "Pokreni ponovo" as the last entry left it.
    struct NewCheque {
        QVector<ListEntry> firms;
        QVector<ListEntry> banks;
        int firmId = 0;
        int unitId = 0;
        bool again = false;
    };
    // How a new cheque's entry ended: saved (a cheque or a series) or closed,
    // and, when saved, the firm, the unit (-1 for none) and "Pokreni ponovo"
    // as the user left them.
    struct Entered {
        bool saved = false;
        int firmId = -1;
        int unitId = -1;
        bool again = false;
    };

    // "Unos novog čeka".
    virtual Entered enterNew(const NewCheque& start, const Steps& steps) = 0;
    // "Korekcija podataka" of `cheque`, with the register's firm and bank
    // entries; only steps.save is used.
    virtual void enterCorrection(const QVector<ListEntry>& firms, const QVector<ListEntry>& banks,
                                 const Cheque& cheque, const Steps& steps) = 0;
};
