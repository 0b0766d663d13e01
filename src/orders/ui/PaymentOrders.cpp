/*
 * Prints the payment orders of the selected specifications, either as raw matrix jobs or through
 * the report preview. printPaymentOrders settles the firm and the printer, reads the rows into
 * memory, asks for the copies and branches on printerKind. Both branches translate their result
 * into a PaymentOrderOutcome, and a refused raw job is caught here and shown to the user.
 */
#include "PaymentOrders.h"

#include "ReportTemplates.h"

#include "DocumentRun.h"
#include "WindowInteraction.h"
#include "Printers.h"
#include "RawPrinter.h"
#include "Report.h"
#include "ReportRun.h"
#include "Settings.h"
#include "SpecDocumentsStore.h"
#include "WaitWindow.h"

#include <QCoreApplication>

namespace {

// Counts the jobs the printer took, for the message when one is refused.
class CountingPrinter : public RawPrinter {
public:
    explicit CountingPrinter(RawPrinter& printer) : printer_(printer) {}
    void printRaw(const QString& printer, const QString& title, const QByteArray& bytes) override {
        printer_.printRaw(printer, title, bytes);
        // Counted only after printRaw returns: a job that throws skips this line, so `sent` holds
        // accepted jobs only.
        ++sent;
    }
    int sent = 0;

private:
    // Not owned; the wrapped printer must outlive this object.
    RawPrinter& printer_;
};

// The number of copies: the option's, or the whole number the user gives.
int askCopies(Interaction& ui, int preset) {
    const std::optional<QString> answer =
        ui.inputBox(QStringLiteral("Broj kopija"), QStringLiteral("Unesite broj kopija virmana:"),
                    QString::number(preset));
    if (!answer)
        return preset;
    bool ok = false;
    const int copies = answer->toInt(&ok);
    // Text that is no whole number, such as "2x" or an empty line, keeps the preset. Zero and
    // negative numbers parse and are passed on.
    return ok ? copies : preset;
}

// The return value of printOrders is lost when it throws, so the counting wrapper supplies the
// number for the message. Zero jobs, from no rows or no positive copies, becomes Nothing.
PaymentOrderOutcome printMatrix(PaymentOrderContext& c, const std::vector<OrderRow>& rows,
                                const MatrixOrderOptions& matrix, int copies) {
    CountingPrinter printer(c.rawPrinter);
    try {
        const int jobs = printOrders(printer, rows, matrix, copies);
        return jobs > 0 ? PaymentOrderOutcome::Printed : PaymentOrderOutcome::Nothing;
    } catch (const RawPrintError& e) {
        // With 3 orders and 2 copies this is 6; when the fourth job is refused, the message reads
        // 3 od 6.
        const int all = copies > 0 ? int(rows.size()) * copies : 0;
        c.ui.error(QStringLiteral("Greška"),
                   QStringLiteral("Štampač \"%1\" nije primio virman.\n\n%2\n\n"
                                  "Poslato na štampu: %3 od %4.")
                       .arg(matrix.printer, e.message())
                       .arg(printer.sent)
                       .arg(all));
        return PaymentOrderOutcome::Failed;
    }
}

PaymentOrderOutcome printLaser(PaymentOrderContext& c, const PaymentOrderOptions& options,
                               const QString& printer, int copies) {
    report::ReportRun run(c.ui, c.printers, c.clock, c.programDir,
                          report::ReportRun::Cursor::Unchanged);
    report::RunRequest request;
    request.templateFile = report::templates::kPaymentOrder;
    request.title = QStringLiteral("Virmani");
    request.paperIndex.reset(); // the orders keep the template's paper
    request.printerName = printer;
    request.copies = copies;
    // The callback sets the objects of the template that depend on the options: poziv_o is hidden
    // when the reference leaves out the specification, and svrha gets the purpose of payment.
    const auto outcome = run.exec(c.mainReport, request, [&options](report::NamedObjects& o) {
        o.setVisible(QStringLiteral("poziv_o"), options.page.brSpecUPozivu);
        o.setText(QStringLiteral("svrha"), options.page.svrhaPl);
    });
    switch (outcome) {
    case report::ReportRun::Outcome::Printed:
        return PaymentOrderOutcome::Printed;
    case report::ReportRun::Outcome::Closed:
        return PaymentOrderOutcome::Closed;
    case report::ReportRun::Outcome::Failed:
        // Failed shares the return below the switch, which also gives the function a value on
        // every path.
        break;
    }
    return PaymentOrderOutcome::Failed;
}

} // namespace

PaymentOrderOutcome printPaymentOrders(PaymentOrderContext& c, const SpecSelection& selection,
                                       const PaymentOrderOptions& options) {
    // The menu that started the orders closes before the work begins.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!selection.filter.firm) {
        c.ui.warning(QStringLiteral("Ukoliko želite štampati virmane, morate izabrati firmu!"));
        return PaymentOrderOutcome::Warned;
    }
    // No printer chosen on the options tab: the system's default one, asked
    // for now. The laser path tells of a missing one itself when printing.
    const QString printer =
        options.page.printer.isEmpty() ? c.printers.defaultPrinter() : options.page.printer;
    // Stops the matrix path before the rows are read and the copies are asked for.
    if (options.printerKind == 0 && printer.isEmpty()) {
        c.ui.error(QStringLiteral("Greška"),
                   QStringLiteral("Nije izabran štampač. Štampač se bira na kartici \"Opcije\"."));
        return PaymentOrderOutcome::Failed;
    }
    // Placed after the early returns, so their messages appear without the wait indication.
    // Declared before the rows and the report data, it is destroyed after them.
    const WaitScope wait(c.wait);
    // Read whole and closed: nothing holds baza.db while the user answers.
    const SpecDocumentsStore::PaymentOrders orders = c.store.paymentOrders(selection);
    // Gets a pointer to orders.data, so it must stay declared after `orders`: it is then destroyed
    // first. It lives until the chosen print path has returned.
    const report::DocumentData data(c.mainReport, {&orders.data});

    const int copies = askCopies(c.ui, options.copies);
    switch (options.printerKind) {
    case 0: {
        // The options are const, so a copy carries the resolved printer name, which the error
        // message shows too.
        MatrixOrderOptions matrix = options.page;
        matrix.printer = printer;
        return printMatrix(c, orders.records, matrix, copies);
    }
    case 1:
        return printLaser(c, options, printer, copies);
    default:
        return PaymentOrderOutcome::Nothing;
    }
}

PaymentOrderOptions paymentOrderOptions(const SettingsValues& settings, const Printers& printers) {
    PaymentOrderOptions o;
    o.printerKind = settings.printerVirTip;
    o.copies = settings.brKopija;
    // A saved name wins over the index. value() gives an empty string for an index outside the
    // list, such as 3 in a list of three, and printPaymentOrders then takes the default printer.
    o.page.printer = settings.printerVirName ? *settings.printerVirName
                                             : printers.printerNames().value(settings.printerVir);
    o.page.levaMarigina = settings.levaMarigina;
    o.page.desnaMarigina = settings.desnaMarigina;
    o.page.svrhaPl = settings.svrhaPl;
    o.page.oznakaUPozivu = settings.oznakaUPozivu;
    o.page.brSpecUPozivu = settings.brSpecUPozivu;
    return o;
}
