#pragma once

// Shared pieces of the preview, printing and report-run tests: a small
// template with one page per row, its rows, a private print server, the
// text and page sizes of a PDF, and the log of the report run.

#include "Report.h"
#include "ReportDataSet.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <memory>

namespace guifixture {

// One page per row of the dataset "pages" (A4 unless given): a heading with the
// row's "naslov", "Strana X od Y", the memos periodLine and poziv_o (which shows
// pozivText()) and the line Linija1.
QByteArray pagesTemplate(const QString& pageSize = QStringLiteral("A4"));
// The same with a field naming a column "nepostojeca" that no row has.
QByteArray brokenTemplate();
QString pozivText();

// Rows "Strana jedan", "Strana dva", ... (Serbian letters in every row).
QList<QVariantMap> pageRows(int count);
// The heading text of row i (0-based), as it appears on its page.
QString rowTitle(int i);

// A report with the template loaded and `count` pages prepared.
struct PreparedPages {
    explicit PreparedPages(int count, const QString& pageSize = QStringLiteral("A4"));
    report::ListDataSet rows;
    report::Report report;
};

bool writeFile(const QString& path, const QByteArray& bytes);

// Runs a program to its end; false (with its output as a warning) on failure.
bool run(const QString& program, const QStringList& args, QByteArray* out = nullptr);

// The text pdftotext reads from a PDF (pages separated by form feeds).
QString pdfText(const QString& path);
// Page count and each page's size in points, as pdfinfo reports them.
struct PdfInfo {
    int pages = 0;
    QList<QSizeF> sizes;
};
PdfInfo pdfInfo(const QString& path);

// A private cupsd in a temporary folder with the given laser queues;
// CUPS_SERVER points at it while the object lives.
class CupsSandbox {
public:
    explicit CupsSandbox(const QStringList& laserQueues);
    ~CupsSandbox();
    bool ok() const { return ok_; }
    QString dir() const { return dir_.path(); }
    // What the queue received: the bytes and one line per job.
    QByteArray received(const QString& queue) const;
    QStringList jobs(const QString& queue) const;
    // Empties what a queue has received so far.
    void clear(const QString& queue);
    // Every job the server was ever given for the queue, finished or not
    // (-1 when the server cannot be asked).
    int jobsCreated(const QString& queue) const;
    // The queue refuses new jobs.
    bool reject(const QString& queue);

private:
    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/taliro-cups-XXXXXX")};
    QByteArray oldServer_;
    bool hadServer_ = false;
    bool ok_ = false;
};

// Keeps the report run's log lines ("taliro.report") out of the test output
// (true) or lets them through again (false).
void quietRunLog(bool quiet);

// Collects the report run's log lines while it lives (and keeps them out of
// the test output).
class RunLog {
public:
    RunLog();
    ~RunLog();
    QStringList lines() const;
    // The position of the first line that starts with `start`, -1 if none.
    int indexOf(const QString& start) const;
};

} // namespace guifixture
