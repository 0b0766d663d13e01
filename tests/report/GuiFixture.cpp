/*
 * Gives GUI tests a small report with one page per row, wrappers around command line tools that
 * inspect the resulting PDF, a private print server and a collector for the report run's log. The
 * tools are started through run(), which turns any failure into a warning and false, so its
 * callers answer with an empty or negative result. CupsSandbox and RunLog change state of the
 * whole process, the CUPS_SERVER variable and the Qt message handler, and put it back when they
 * are destroyed. They therefore belong in a scope that covers all the work depending on them.
 */
#include "GuiFixture.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QTemporaryFile>
#include <QtDebug>
#include <cups/cups.h>

namespace guifixture {

namespace {
// The three values go in through one arg() call, so a percent sign inside a value is not taken for
// a placeholder. Only the column differs between the good and the broken template, which keeps
// everything else on the page the same.
QByteArray pages(const QString& pageSize, const QString& column) {
    return QStringLiteral(
               "<report font-family=\"DejaVu Sans\" font-size=\"10\">\n"
               "<page size=\"%1\" margin=\"15\">\n"
               "<band type=\"page-header\" height=\"20\">\n"
               "  <memo name=\"periodLine\" x=\"0\" y=\"0\" width=\"110\" "
               "height=\"8\">period</memo>\n"
               "  <memo name=\"poziv_o\" x=\"0\" y=\"8\" width=\"110\" height=\"8\">%2</memo>\n"
               "  <line name=\"Linija1\" x1=\"0\" y1=\"18\" x2=\"110\" y2=\"18\"/>\n"
               "</band>\n"
               "<band type=\"master-data\" dataset=\"pages\" height=\"20\" "
               "new-page=\"true\">\n"
               "  <memo x=\"0\" y=\"0\" width=\"110\" height=\"10\" font-size=\"14\" "
               "bold=\"true\">[pages.\"%3\"]</memo>\n"
               "</band>\n"
               "<band type=\"page-footer\" height=\"10\">\n"
               "  <memo x=\"0\" y=\"0\" width=\"110\" height=\"8\" align=\"right\">"
               "Strana [PAGE#] od [TOTALPAGES]</memo>\n"
               "</band>\n"
               "</page>\n"
               "</report>\n")
        .arg(pageSize, pozivText() + QStringLiteral(" 17"), column)
        .toUtf8();
}
} // namespace

QString pozivText() {
    return QStringLiteral("spec.br.");
}

QByteArray pagesTemplate(const QString& pageSize) {
    return pages(pageSize, QStringLiteral("naslov"));
}

QByteArray brokenTemplate() {
    return pages(QStringLiteral("A4"), QStringLiteral("nepostojeca"));
}

QString rowTitle(int i) {
    static const QStringList words{"jedan", "dva",   "tri",  "četiri", "pet",
                                   "šest",  "sedam", "osam", "devet",  "deset"};
    // The words cover rows 0 to 9 and later rows use the 1-based number: row 0 reads "Strana jedan
    // čćžšđ", row 10 reads "Strana 11 čćžšđ".
    return QStringLiteral("Strana %1 čćžšđ")
        .arg(i < words.size() ? words.at(i) : QString::number(i + 1));
}

QList<QVariantMap> pageRows(int count) {
    QList<QVariantMap> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows << QVariantMap{{"id", i + 1}, {"naslov", rowTitle(i)}};
    return rows;
}

PreparedPages::PreparedPages(int count, const QString& pageSize) {
    rows.setRows(pageRows(count), {"id", "naslov"});
    if (!report.loadFromData(pagesTemplate(pageSize), QStringLiteral("strane.lrf")))
        qFatal("template: %s", qPrintable(report.errorText()));
    // The data set is handed over by address. It is declared before the report in the struct, so
    // it is destroyed after it.
    report.setDataSet(QStringLiteral("pages"), &rows);
    report.setMainDataSet(QStringLiteral("pages"));
    report.setTitle(QStringLiteral("Specifikacija čekova"));
    // qFatal ends the program, so a test never goes on with a report that has no pages.
    if (!report.prepare())
        qFatal("prepare: %s", qPrintable(report.errorText()));
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // Comparing the count with the size makes a short write a failure too; earlier content is
    // truncated.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool run(const QString& program, const QStringList& args, QByteArray* out) {
    QProcess p;
    // A caller who wants the output gets standard output alone. Otherwise both channels are
    // merged, so the warning below shows them in the order they came.
    p.setProcessChannelMode(out ? QProcess::SeparateChannels : QProcess::MergedChannels);
    p.start(program, args);
    // This also fails when the program could not be started or ran longer than 60 seconds. The
    // caller's buffer is then left untouched.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning().noquote() << program << args.join(' ') << p.readAll()
                             << p.readAllStandardError();
        return false;
    }
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

QString pdfText(const QString& path) {
    QByteArray out;
    if (!run(QStringLiteral("pdftotext"), {"-enc", "UTF-8", path, "-"}, &out))
        return {};
    return QString::fromUtf8(out);
}

PdfInfo pdfInfo(const QString& path) {
    PdfInfo info;
    QByteArray out;
    // Without a page range pdfinfo gives a single size; the range asks for a line per page, and an
    // end beyond the last page is cut to the real count.
    if (!run(QStringLiteral("pdfinfo"), {"-f", "1", "-l", "100000", path}, &out))
        return info;
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                          QRegularExpression::MultilineOption);
    // Multiline mode lets ^ match at each line. "Page    1 size: 595.28 x 841.89 pts" gives the
    // size 595.28 by 841.89.
    static const QRegularExpression size(
        QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"),
        QRegularExpression::MultilineOption);
    const QString text = QString::fromUtf8(out);
    if (const auto m = pages.match(text); m.hasMatch())
        info.pages = m.captured(1).toInt();
    for (auto it = size.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        info.sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return info;
}

// ---- the private print server ----------------------------------------------

CupsSandbox::CupsSandbox(const QStringList& laserQueues) {
    // Each early return leaves ok_ false, so a test asks ok() before it prints.
    if (!dir_.isValid())
        return;
    // qgetenv returns the same empty bytes for an unset and an empty variable, so whether it was
    // set is remembered separately, before the variable is changed.
    hadServer_ = qEnvironmentVariableIsSet("CUPS_SERVER");
    oldServer_ = qgetenv("CUPS_SERVER");
    if (!run(QStringLiteral(CUPS_SANDBOX), {"start", dir()}))
        return;
    qputenv("CUPS_SERVER", QDir(dir()).filePath("sock").toLocal8Bit());
    // libcups keeps the server it first talked to; a sandbox started after
    // another one in the same process must be asked, not the old one.
    cupsSetServer(nullptr);
    for (const QString& q : laserQueues)
        if (!run(QStringLiteral(CUPS_SANDBOX), {"queue", dir(), q, "laser"}))
            return;
    ok_ = true;
}

CupsSandbox::~CupsSandbox() {
    // The server is stopped in the destructor's body because the temporary folder it works in is a
    // member, removed only after the body ends.
    run(QStringLiteral(CUPS_SANDBOX), {"stop", dir()});
    if (hadServer_)
        qputenv("CUPS_SERVER", oldServer_);
    else
        qunsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

// Empty bytes mean either that nothing has arrived or that the file cannot be opened.
QByteArray CupsSandbox::received(const QString& queue) const {
    QFile f(QDir(dir()).filePath(queue + ".out"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList CupsSandbox::jobs(const QString& queue) const {
    QFile f(QDir(dir()).filePath(queue + ".out.jobs"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void CupsSandbox::clear(const QString& queue) {
    QFile::remove(QDir(dir()).filePath(queue + ".out"));
    QFile::remove(QDir(dir()).filePath(queue + ".out.jobs"));
}

int CupsSandbox::jobsCreated(const QString& queue) const {
    // Finished jobs stay in the server's history, so this counts every job
    // the queue was ever given, also one that is still on its way.
    QByteArray out;
    if (!run(QStringLiteral("lpstat"),
             {"-h", QDir(dir()).filePath("sock"), "-W", "all", "-o", queue}, &out))
        return -1;
    // lpstat prints a line for each job, so the line breaks are the count; 0 means no jobs, unlike
    // the -1 above.
    return int(out.count('\n'));
}

bool CupsSandbox::reject(const QString& queue) {
    return run(QStringLiteral("cupsreject"), {"-h", QDir(dir()).filePath("sock"), queue});
}

// ---- the run's log ----------------------------------------------------------

namespace {
QMutex logMutex;
QStringList* logLines = nullptr;
QtMessageHandler previousHandler = nullptr;

// Lines of the report category are swallowed and the rest go to the handler that was there before.
// The lock ends with the inner block, so a previous handler that logs something itself cannot
// deadlock here.
void collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    {
        QMutexLocker lock(&logMutex);
        if (logLines && context.category && qstrcmp(context.category, "taliro.report") == 0) {
            logLines->append(text);
            return;
        }
    }
    if (previousHandler)
        previousHandler(type, context, text);
}
} // namespace

void quietRunLog(bool quiet) {
    // Only the info level is silenced; warnings of the category still come through. The call
    // replaces rules set by an earlier call, and an empty string drops them.
    QLoggingCategory::setFilterRules(quiet ? QStringLiteral("taliro.report.info=false")
                                           : QString());
}

// Info lines are let through first, since filtered ones never reach a handler. The lock is held
// until previousHandler is set, so a message from another thread waits in collect(). Only one
// RunLog may live at a time: a second would save collect() as its own previous handler and
// forwarding would never end.
RunLog::RunLog() {
    quietRunLog(false);
    QMutexLocker lock(&logMutex);
    logLines = new QStringList;
    previousHandler = qInstallMessageHandler(collect);
}

RunLog::~RunLog() {
    quietRunLog(true);
    // The old handler returns before the list is deleted. A late call of collect() then finds
    // either the list or null under the lock, never a dangling pointer.
    qInstallMessageHandler(previousHandler);
    QMutexLocker lock(&logMutex);
    delete logLines;
    logLines = nullptr;
}

QStringList RunLog::lines() const {
    QMutexLocker lock(&logMutex);
    // Returns a copy made under the lock, so the caller can walk it while further lines arrive.
    return logLines ? *logLines : QStringList();
}

int RunLog::indexOf(const QString& start) const {
    const QStringList all = lines();
    for (int i = 0; i < all.size(); ++i)
        if (all.at(i).startsWith(start))
            return i;
    return -1;
}

} // namespace guifixture
