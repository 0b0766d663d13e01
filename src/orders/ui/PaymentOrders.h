#pragma once

#include "MatrixOrder.h"
#include "SpecFilter.h"

#include <QString>

class Clock;
class WindowInteraction;
class Printers;
class RawPrinter;
class SpecDocumentsStore;
class WaitWindow;
struct SettingsValues;

namespace report {
class Report;
} // namespace report

// The options the payment orders are printed with, as the options tab holds
// them at the moment of printing.
struct PaymentOrderOptions {
    int printerKind = 1; // selected index of StampacVirTip: 0 matrix, 1 laser
    int copies = 2;      // BrKopijaVir
    // What every order carries (purpose, reference) and where the matrix page
    // places it. Its printer is the one StampacVir shows, by name; empty when
    // it shows none: the system's default printer then, on both paths.
    MatrixOrderOptions page;
};

// The options from the settings: the one place they are read for the orders.
// The printer is the one the options tab shows; before the tab has read the
// printers, the saved index in the system's list as it is now (none for an
// index the list lacks).
PaymentOrderOptions paymentOrderOptions(const SettingsValues& settings, const Printers& printers);

// What the payment orders use of the session and the window. Everything
// referred to must outlive the call.
struct PaymentOrderContext {
    WindowInteraction& ui;
    Printers& printers;
    const Clock& clock;
    QString programDir;         // where nalog_prenos.lrf lies
    SpecDocumentsStore& store;  // reads the orders' rows
    report::Report& mainReport; // the laser orders' report object
    WaitWindow& wait;           // "MOLIMO PRIČEKAJTE..." for the whole run
    RawPrinter& rawPrinter;     // the matrix printer's raw jobs
};

enum class PaymentOrderOutcome {
    Warned,  // no firm in the register's firm filter: the warning, nothing else
    Printed, // every order went to the printer (matrix), or "Štampaj" printed them (laser)
    Nothing, // nothing to print: no copies or no orders (matrix), or no printer kind chosen
    Closed,  // laser: the preview was closed without printing
    Failed,  // the printer refused a job, or the template failed; told to the user
};

// "Štampaj sve" or "Štampaj selektovane" of the specification register's
// "Virmani" menu: the payment orders of the selected specifications that
// match the register's filters and dates, in id order. Asks for the number
// of copies ("Broj kopija"), starting from options.copies; a cancelled or
// unreadable answer keeps that number. Then by options.printerKind:
//   0: one raw job per copy of each order on the printer, in the order
//      1, 1, 2, 2, ...; a refused job stops the printing with a message
//      naming the printer, the system's text and how many went out; with no
//      printer chosen and no default printer, a message and nothing else;
//   1: nalog_prenos.lrf through the preview on the printer, the preview's
//      copies preset to the number asked.
// The printer is options.page.printer, or the system's default printer when
// that is empty.
// The rows are read once, before the question, and no statement of the run
// is left open when the call returns. A database error is thrown as DbError
// for the caller's error boundary. "Štampaj sve" is the caller's: select
// every row first.
PaymentOrderOutcome printPaymentOrders(PaymentOrderContext& context, const SpecSelection& selection,
                                       const PaymentOrderOptions& options);
