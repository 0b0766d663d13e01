#pragma once

#include "Report.h"

#include <QString>
#include <functional>
#include <optional>

class Clock;
class WindowInteraction;
class Printers;

namespace report {

// What a document asks of the report run.
struct RunRequest {
    QString templateFile; // file name in the program directory, e.g. "spec.lrf"
    QString title;        // "Specifikacija čekova"
    // The paper chosen in the options (`Papir`): an index into the paper list
    // of the current report printer; -1 (or an index the list lacks) keeps each
    // page's paper from the template. No value: the document always keeps the
    // template's paper (the payment orders).
    std::optional<int> paperIndex = -1;
    // The printer chosen in the options (`Stampac`): an index into the
    // system's printer list; an index the list lacks means the system's
    // default printer.
    int printerIndex = 0;
    // The printer by name, for a document whose options hold the name the
    // options tab shows (the payment orders); used instead of printerIndex.
    // Empty: the system's default printer.
    std::optional<QString> printerName;
    // The number the preview's copies box starts from (kept within 1..1000).
    int copies = 1;
};

// The named objects of the loaded template that a document sets before
// preparation. Remembers the first object the template lacks.
class NamedObjects {
public:
    NamedObjects(Report& report, const QString& templatePath);
    // Sets a memo's text.
    void setText(const QString& memo, const QString& text);
    // Shows or hides any object.
    void setVisible(const QString& name, bool visible);

    bool ok() const { return error_.isEmpty(); }
    // A Serbian message naming the object and the template file.
    QString error() const { return error_; }

private:
    Report& report_;
    QString path_;
    QString error_;
};

// The run of one printed document, after the caller has opened its queries:
// load the template from the program directory (its [DATE] is the clock's
// today), apply the paper and the
// printer chosen in the options, let the caller fill the named objects,
// prepare, show the pages in "Pregled štampe" and, on "Štampaj", prepare again
// and print the chosen pages and copies on that printer without a dialog.
//
// Create it where the document starts its work: with Cursor::Hourglass the
// hourglass shows from then until the template is ready (the queries are
// opened under it), and again while the pages are prepared and printed. It is
// always taken back, also when a step fails or throws (a database error from
// a dataset goes on to the caller's error handling). Every failure is told
// through Interaction in Serbian, with the engine's or the system's message;
// then nothing is shown or printed.
class ReportRun {
public:
    enum class Cursor { Hourglass, Unchanged };
    enum class Outcome { Printed, Closed, Failed };
    using Fill = std::function<void(NamedObjects&)>;

    ReportRun(WindowInteraction& ui, Printers& printers, const Clock& clock, const QString& programDir,
              Cursor cursor = Cursor::Hourglass);
    ~ReportRun();
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    Outcome exec(Report& report, const RunRequest& request, const Fill& fill = {});

    // The printer the last exec() chose (empty when the system has none).
    QString printerName() const { return printerName_; }

private:
    void restoreCursor();
    Outcome fail(const QString& text);

    WindowInteraction& ui_;
    Printers& printers_;
    const Clock& clock_;
    QString programDir_;
    bool cursorShown_ = false;
    QString printerName_;
};

} // namespace report
