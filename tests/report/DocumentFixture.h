#pragma once

// Shared pieces of the printed documents' tests (tests/specs, tests/cheques):
// the small register DocumentDb with the seams of a document, the templates
// copied beside it, and the preview answered by saving its pages as a PDF
// whose text pdftotext reads back.

#include "Database.h"
#include "DocumentDb.h"
#include "DocumentRun.h"
#include "FakeInteraction.h"
#include "FixedClock.h"
#include "ListPrinters.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace docfixture {

// Copies the program's templates into a program directory.
bool copyTemplates(const QString& dir);

// The text of a PDF in the order it was drawn, one text line a line, blank
// lines left out, pages separated by a line "---".
QString pdfLines(const QString& path);

// An amount as the documents show it in the default locale.
QString money(double v);

// The numbers that the first group of `pattern` captures in the text.
QList<int> numbersShown(const QString& text, const QString& pattern);

// Compares a document's text with the golden file `name` (under tests/); with
// TALIRO_UPDATE_GOLDEN=1 set, writes it instead.
void compareWithGolden(const QString& text, const QString& name);

// The database and the seams of a document's test, as the main window sets
// them up: printers "Alfa" and "Beta", nothing holding baza.db while the user
// looks, the templates in the program directory. `server`: the register is
// on the private PostgreSQL server.
class DocumentSeams {
public:
    explicit DocumentSeams(const QDate& today = QDate(2025, 3, 15), bool server = false);

    DocumentDb data;
    FakeInteraction ui;
    FixedClock clock;
    ListPrinters printers;
    Database database;
    report::DocumentContext context;
    bool templatesCopied = false;

    // Ids of cheques by their serial numbers.
    QList<int> chequeIds(const QStringList& serials) const;
};

// What the preview showed, and its pages saved as a PDF.
struct Shown {
    bool opened = false;
    QString pageNumber;
    int copies = 0;
    QString pdf;
    QString text;
    int pages = 0;
    bool othersCouldWrite = false;
};

// Runs a document, answering its preview as a user who saves the pages to
// `pdf` and closes it; warns when the run ends otherwise than `expected`.
Shown show(DocumentSeams& b, const QString& pdf,
           const std::function<report::DocumentOutcome()>& run,
           report::DocumentOutcome expected = report::DocumentOutcome::Closed);

} // namespace docfixture
