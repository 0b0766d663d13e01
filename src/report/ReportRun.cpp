/*
 * Takes one document from its template to the printer. exec() runs the steps in a fixed order:
 * load, report date, paper, printer, named objects, prepare, preview, then a second prepare and
 * the print. A step that reports failure goes through fail(), which logs the text, shows it and
 * ends the run with Outcome::Failed. The hourglass has two owners: the ReportRun object holds it
 * from construction until just before the fill callback, and a BusyCursor holds it during each
 * preparation and during printing.
 */
#include "ReportRun.h"

#include "Clock.h"
#include "WindowInteraction.h"
#include "Printers.h"
#include "ReportFonts.h"
#include "ReportPrinting.h"
#include "PrintPreviewDialog.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcReport, "taliro.report", QtInfoMsg)

namespace report {

namespace {

const QString kErrorTitle = QStringLiteral("Greška");

// The hourglass for the lifetime of the object.
class BusyCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying the pair
    // to a scope keeps them matched on early returns and exceptions.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore a second time and take away a cursor that someone else had set.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Prepares under the hourglass; the message of a failure comes after it.
bool prepareBusy(Report& report) {
    BusyCursor busy;
    return report.prepare();
}

// The templates name "DejaVu Sans"; Windows has Arial with the same letters.
void useWindowsFonts() {
#ifdef Q_OS_WIN
    // The initializer of a local static runs once per process, so later runs do not register the
    // substitution again. An installed DejaVu Sans stays in use.
    static const bool done = [] {
        if (!QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans")))
            setFontSubstitute(QStringLiteral("DejaVu Sans"), QStringLiteral("Arial"));
        return true;
    }();
    Q_UNUSED(done);
#endif
}

} // namespace

NamedObjects::NamedObjects(Report& report, const QString& templatePath)
    : report_(report), path_(templatePath) {}

// The first error sticks: once error_ is set, later calls return without touching the report, so
// exec() needs to check ok() just once, after the whole fill. hasObject() is asked first so that a
// missing object and an object of another kind get different messages.
void NamedObjects::setText(const QString& memo, const QString& text) {
    if (!ok())
        return;
    if (!report_.hasObject(memo))
        error_ = QStringLiteral("Šablon izveštaja \"%1\" nema objekat \"%2\".")
                     .arg(QDir::toNativeSeparators(path_), memo);
    else if (!report_.setMemoText(memo, text))
        error_ = QStringLiteral("Objekat \"%2\" u šablonu izveštaja \"%1\" nije tekstualno polje "
                                "(memo), pa mu se tekst ne može zadati.")
                     .arg(QDir::toNativeSeparators(path_), memo);
}

void NamedObjects::setVisible(const QString& name, bool visible) {
    if (!ok())
        return;
    if (!report_.setObjectVisible(name, visible))
        error_ = QStringLiteral("Šablon izveštaja \"%1\" nema objekat \"%2\".")
                     .arg(QDir::toNativeSeparators(path_), name);
}

ReportRun::ReportRun(WindowInteraction& ui, Printers& printers, const Clock& clock,
                     const QString& programDir, Cursor cursor)
    : ui_(ui), printers_(printers), clock_(clock), programDir_(programDir) {
    // The menu that started the document closes before the work begins.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (cursor == Cursor::Hourglass) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorShown_ = true;
    }
}

ReportRun::~ReportRun() {
    restoreCursor();
}

// exec(), fail() and the destructor all come here. The flag lets just the first call pop the
// cursor; an extra pop would remove one set by the caller.
void ReportRun::restoreCursor() {
    if (cursorShown_) {
        QApplication::restoreOverrideCursor();
        cursorShown_ = false;
    }
}

ReportRun::Outcome ReportRun::fail(const QString& text) {
    // Must precede the message box, which would otherwise open under the hourglass when the
    // template fails to load.
    restoreCursor();
    qCInfo(lcReport).noquote() << "failed:" << text;
    ui_.error(kErrorTitle, text);
    return Outcome::Failed;
}

ReportRun::Outcome ReportRun::exec(Report& report, const RunRequest& request, const Fill& fill) {
    useWindowsFonts();

    // The template from the program directory.
    const QString path = QDir(programDir_).filePath(request.templateFile);
    if (!report.loadFromFile(path))
        return fail(report.errorText());
    qCInfo(lcReport).noquote() << "template loaded:" << path;
    // [DATE] on the pages is the program's today.
    report.setReportDate(clock_.today());

    // The paper chosen for the reports, from the current report printer's
    // list; otherwise each page keeps its own. Set every time, because a
    // report object keeps its paper from one template to the next.
    QPageSize paper;
    if (request.paperIndex && *request.paperIndex >= 0) {
        const QList<QPageSize> sizes = printers_.pageSizes(printers_.currentPrinter());
        // value() gives an invalid QPageSize for an index past the end: with 5 sizes, index 4
        // picks the last one and index 7 leaves the template's paper.
        paper = sizes.value(*request.paperIndex);
    }
    report.setPageSize(paper);
    qCInfo(lcReport).noquote() << "paper:"
                               << (paper.isValid() ? paper.name()
                                                   : QStringLiteral("from the template"));

    // The printer by its name, or by its index in the system's list.
    if (request.printerName) {
        // A given name is not looked up in the system's list here; an unknown printer comes to
        // light in printReport(), after the preview.
        printerName_ =
            request.printerName->isEmpty() ? printers_.defaultPrinter() : *request.printerName;
    } else {
        const QStringList names = printers_.printerNames();
        // at() needs an index within the list, so the range is tested first. With three printers,
        // 2 picks the last, while 3 or -1 falls to the default.
        printerName_ = request.printerIndex >= 0 && request.printerIndex < names.size()
                           ? names.at(request.printerIndex)
                           : printers_.defaultPrinter();
    }
    qCInfo(lcReport).noquote() << "printer:" << printerName_;

    restoreCursor();

    if (fill) {
        // Exists just for this block and holds a reference to the report, so the callback must not
        // keep it for later.
        NamedObjects objects(report, path);
        fill(objects);
        if (!objects.ok())
            return fail(objects.error());
    }
    qCInfo(lcReport) << "named objects set";

    report.setTitle(request.title);
    if (!prepareBusy(report))
        return fail(report.errorText());
    const int pages = report.pageCount();
    qCInfo(lcReport) << "prepared pages:" << pages;

    PrintPreviewDialog preview(ui_, clock_, ui_.parentWindow());
    preview.setReport(report.prepared(), request.title);
    preview.setPageRangeText(QStringLiteral("1-%1").arg(pages));
    preview.setCopies(request.copies);
    if (ui_.runDialog(preview) != QDialog::Accepted) {
        qCInfo(lcReport) << "preview closed without printing";
        return Outcome::Closed;
    }

    PrintRequest job;
    job.printerName = printerName_;
    // Range and copies are read back from the dialog, where the user may have changed them; the
    // printer stays the one chosen above.
    job.pageRange = preview.pageRangeText();
    job.copies = preview.copies();
    job.jobName = request.title;
    // The paper gets the pages of this second preparation, not the ones that were shown. The range
    // is still text, so it is applied to the newly prepared pages.
    if (!prepareBusy(report))
        return fail(report.errorText());
    qCInfo(lcReport).noquote() << "printing pages" << job.pageRange << "copies" << job.copies
                               << "on" << job.printerName;
    QString error;
    bool printed;
    {
        // The inner block ends the hourglass before fail() can show the printer's message.
        BusyCursor busy;
        printed = printReport(report.prepared(), job, &error);
    }
    if (!printed)
        return fail(error);
    return Outcome::Printed;
}

} // namespace report
