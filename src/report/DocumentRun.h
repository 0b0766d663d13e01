#pragma once

#include "DocumentRows.h"
#include "ReportRun.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class Clock;
class WindowInteraction;
class Printers;

namespace report {

class Report;

// What a printed document uses of the program: the seams and the program
// directory, where the templates lie. Everything referred to must outlive
// the call.
struct DocumentContext {
    WindowInteraction& ui;
    Printers& printers;
    const Clock& clock;
    QString programDir;
};

// The printer and paper of the reports, as chosen on the options tab.
struct ReportPrinter {
    int printer = 0; // index in the system's printer list
    int paper = -1;  // index in that printer's paper list; -1: each page keeps its own
};

// How a document's run ended.
enum class DocumentOutcome {
    Warned,  // a filter the document needs is on "<sve>": the warning was shown, nothing ran
    Printed, // "Štampaj" in the preview, and the printer took the job
    Closed,  // the preview was closed without printing
    Failed,  // a template or printer failure, told to the user in Serbian
};

DocumentOutcome documentOutcome(ReportRun::Outcome o);

// The run request of a document: its template and title on the report
// printer and paper, the preview's copies starting from one.
RunRequest documentRequest(const QString& templateFile, const QString& title,
                           const ReportPrinter& printer);

// A period line: what is counted, then "dd.mm.yyyy do dd.mm.yyyy", without
// the lists' final dot.
QString periodLine(const QString& what, const QDate& from, const QDate& to);

// A document's rows given to a report for its run. When the document ends,
// however it ends, the report lets go of them (a report object may outlive
// them).
class DocumentData {
public:
    DocumentData(Report& report, std::initializer_list<const DocumentRows*> rows);
    ~DocumentData();
    DocumentData(const DocumentData&) = delete;
    DocumentData& operator=(const DocumentData&) = delete;

private:
    Report& report_;
    QStringList names_;
};

// A document of one firm: the firm's row as the dataset "firm", the
// document's rows as its main dataset, on a report object of its own.
struct FirmDocument {
    QString templateFile;
    QString title;
    QString rowsDataSet; // the name the template gives the rows
    QString heading;     // the memo "heading"; empty: the template has none to set
    QString period;      // the memo "periodLine"
};

// The rows of a document, as its store reads them.
using RowsOfDocument = std::function<DocumentRows()>;

// Runs a firm document: the firm's row is read first (`firm`), then, under
// the hourglass, the document's rows (`rows`); then the preview. The rows
// go, and with them their statements, when the call returns, however it
// ends; a database error is thrown as DbError.
DocumentOutcome runFirmDocument(DocumentContext& context, const FirmDocument& document,
                                const ReportPrinter& printer, const RowsOfDocument& firm,
                                const RowsOfDocument& rows);

} // namespace report
