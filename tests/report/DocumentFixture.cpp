/*
 * Sets up a register with the seams a document run needs, answers its preview without a user and
 * reduces the saved PDF to plain text that can be held against a golden file. A test builds
 * DocumentSeams and passes it to show() with a callable that runs the document. The answer to the
 * preview is registered before that callable starts, because it has to act from inside the run.
 * The PDF is read back only after the run has returned.
 */
#include "DocumentFixture.h"

#include "Golden.h"

#include "GuiFixture.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

namespace docfixture {

namespace {

const QStringList kTemplates{"spec.lrf", "zbirna-spec.lrf", "zbirna-spec-po-jedinicama.lrf",
                             "spec-cekova-lista.lrf", "nalog_prenos.lrf"};

} // namespace

bool copyTemplates(const QString& dir) {
    for (const QString& name : kTemplates) {
        // QFile::copy does not overwrite, so an older copy has to go first; the result is ignored
        // because the file may not be there yet.
        QFile::remove(QDir(dir).filePath(name));
        if (!QFile::copy(QStringLiteral(TALIRO_REPORTS_DIR "/") + name, QDir(dir).filePath(name)))
            return false;
    }
    return true;
}

QString pdfLines(const QString& path) {
    QByteArray out;
    if (!guifixture::run(QStringLiteral("pdftotext"), {"-raw", "-enc", "UTF-8", path, "-"}, &out))
        return {};
    QString text = QString::fromUtf8(out);
    QStringList pages;
    // pdftotext ends a page with a form feed, so "a\fb\f" splits into "a", "b" and an empty piece
    // that is dropped below. A page without text disappears the same way, so the separators cannot
    // be used to count pages.
    const QStringList raw = text.split(QChar('\f'));
    for (const QString& page : raw) {
        QStringList lines;
        for (const QString& line : page.split(QChar('\n'))) {
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
        }
        if (!lines.isEmpty())
            pages << lines.join(QChar('\n'));
    }
    return pages.join(QStringLiteral("\n---\n")) + QChar('\n');
}

QString money(double v) {
    return QLocale().toString(v, 'f', 2);
}

// The pattern needs a capturing group. A capture that is not a plain integer, such as "1.234",
// becomes 0.
QList<int> numbersShown(const QString& text, const QString& pattern) {
    QList<int> out;
    const QRegularExpression re(pattern);
    for (auto it = re.globalMatch(text); it.hasNext();)
        out << it.next().captured(1).toInt();
    return out;
}

void compareWithGolden(const QString& text, const QString& name) {
    if (golden::updating()) {
        // QVERIFY leaves only this function when it fails; the calling test goes on.
        QVERIFY(golden::write(name, text.toUtf8()));
        return;
    }
    COMPARE_GOLDEN(text.toUtf8(), name);
}

DocumentSeams::DocumentSeams(const QDate& today, bool server)
    : data(server), clock(today), context{ui, printers, clock, data.db.dir()} {
    data.db.open(database);
    printers.names = {"Alfa", "Beta"};
    printers.papers = {{"A4", "A5"}, {"A4"}};
    printers.setCurrentPrinter("Alfa");
    // As the main window does: nothing holds baza.db while the user looks.
    ui.setBeforeWaiting([this] { database.endIdleTransaction(); });
    // A constructor cannot return the result, so it is kept for the test to check.
    templatesCopied = copyTemplates(data.db.dir());
}

QList<int> DocumentSeams::chequeIds(const QStringList& serials) const {
    QList<int> ids;
    for (const QString& s : serials)
        ids << data.db.scalar(QStringLiteral("SELECT id FROM cekovi WHERE ser_br='%1'").arg(s))
                   .toInt();
    return ids;
}

Shown show(DocumentSeams& b, const QString& pdf,
           const std::function<report::DocumentOutcome()>& run, report::DocumentOutcome expected) {
    Shown shown;
    Shown* out = &shown;
    b.ui.answerDialog([&b, out, pdf](QDialog& d) {
        out->opened = true;
        out->othersCouldWrite = b.data.othersCanWrite();
        out->pageNumber = d.findChild<QLineEdit*>("pageRangeEdit")->text();
        out->copies = d.findChild<QSpinBox*>("copiesSpin")->value();
        // The file name has to be waiting before the click, which asks for it at once.
        b.ui.answerSaveFile(pdf);
        d.findChild<QPushButton*>("savePdfButton")->click();
        out->pdf = pdf;
        d.reject();
    });
    const report::DocumentOutcome outcome = run();
    // An unexpected outcome only warns; the test has to judge by the returned Shown, whose text
    // and page count stay empty when no preview opened.
    if (outcome != expected)
        qWarning() << "outcome" << int(outcome) << b.ui.texts();
    if (shown.opened) {
        shown.text = pdfLines(pdf);
        shown.pages = guifixture::pdfInfo(pdf).pages;
    }
    return shown;
}

} // namespace docfixture
