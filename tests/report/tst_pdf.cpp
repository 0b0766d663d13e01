// The prepared pages as a PDF: real text (read back with pdftotext, Serbian
// letters included), the pages asked for, and clear errors.

#include "ReportFixtures.h"
#include "TestMain.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

// One report is prepared in initTestCase and then only read. Each test writes a PDF under its own
// name into dir_, so no test depends on a file left by another. The files are read back with the
// command line tools pdfinfo and pdftotext, which have to be installed.
class ReportPdfTest : public QObject {
    Q_OBJECT

    Report report_;
    // report_ is given the address of this set, so the set must stay in place while the report is
    // prepared.
    ListDataSet rows_;
    QTemporaryDir dir_;

    // Returns the rest of the line that starts with "key:", or an empty string if there is none.
    // MultilineOption lets ^ and $ match at every line. The key goes into the pattern unescaped,
    // so it must hold no regex signs.
    QString pdfInfo(const QString& path, const QString& key) {
        const QString info = fixtures::run("pdfinfo", {path});
        const QRegularExpression re("^" + key + ":\\s*(.*)$", QRegularExpression::MultilineOption);
        return re.match(info).captured(1).trimmed();
    }

private slots:
    void initTestCase() {
        QList<QVariantMap> rows;
        for (int i = 1; i <= 20; ++i)
            rows.append(
                QVariantMap{{"t", QStringLiteral("Čačak Šabac Đurđevo Žabalj ćevap %1").arg(i)}});
        rows_.setRows(rows);
        // Of the 105 mm height, the 10 mm margins and the 5 mm footer leave 80 mm, which is 8 rows
        // of 10 mm. The 20 rows therefore fall 8, 8 and 4 on three pages.
        const QByteArray xml = fixtures::page(
            "<band type=\"master-data\" dataset=\"M\" height=\"10\">"
            "<memo x=\"0\" y=\"0\" width=\"80\" height=\"10\">[M.\"t\"]</memo></band>"
            "<band type=\"page-footer\" height=\"5\">"
            "<memo width=\"80\" height=\"5\" align=\"right\">Strana [PAGE#] od [TOTALPAGES]"
            "</memo></band>",
            148, 105);
        QVERIFY(report_.loadFromData(xml, "t.lrf"));
        report_.setDataSet("M", &rows_);
        report_.setTitle("Lista unetih čekova");
        QVERIFY2(report_.prepare(), qPrintable(report_.errorText()));
        QCOMPARE(report_.pageCount(), 3); // 8 rows a page
    }

    void textCanBeReadBack() {
        const QString path = dir_.filePath("sve.pdf");
        QString error;
        // An empty page list means the whole report.
        QVERIFY2(writePdf(report_.prepared(), path, {}, &error), qPrintable(error));
        QCOMPARE(pdfInfo(path, "Pages"), QStringLiteral("3"));
        QCOMPARE(pdfInfo(path, "Title"), QStringLiteral("Lista unetih čekova"));
        // 148 mm are 148 / 25.4 * 72 = 419.53 points; both beginnings are accepted, however the
        // tool rounds.
        QVERIFY(pdfInfo(path, "Page size").startsWith("419.") ||
                pdfInfo(path, "Page size").startsWith("420")); // 148 mm wide
        const QString text = fixtures::run("pdftotext", {"-layout", path, "-"});
        // The line end keeps "ćevap 10" to "ćevap 19" from passing for row 1.
        QVERIFY2(text.contains("Čačak Šabac Đurđevo Žabalj ćevap 1\n"), qPrintable(text));
        QVERIFY(text.contains("Čačak Šabac Đurđevo Žabalj ćevap 20"));
        QVERIFY(text.contains("Strana 3 od 3"));
        // pages in order, 8 rows each
        const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
        QVERIFY(pages.size() >= 3);
        QVERIFY(pages[0].contains("ćevap 8\n") && !pages[0].contains("ćevap 9\n"));
        QVERIFY(pages[1].contains("Strana 2 od 3"));
    }

    void chosenPages() {
        const QString path = dir_.filePath("deo.pdf");
        QString error;
        // The list holds indexes from 0 and sets the order in the file: page 3 comes first, then
        // page 1. Their footers keep the numbers of the whole report.
        QVERIFY2(writePdf(report_.prepared(), path, {2, 0}, &error), qPrintable(error));
        QCOMPARE(pdfInfo(path, "Pages"), QStringLiteral("2"));
        const QStringList pages =
            fixtures::run("pdftotext", {path, "-"}).split('\f', Qt::SkipEmptyParts);
        QVERIFY(pages[0].contains("Strana 3 od 3"));
        QVERIFY(pages[1].contains("Strana 1 od 3"));
    }

    void errors() {
        QString error;
        // Index 3 is one past the last of three pages; the message names it as page 4, counted
        // from 1.
        QVERIFY(!writePdf(report_.prepared(), dir_.filePath("x.pdf"), {3}, &error));
        QVERIFY2(error.contains("4"), qPrintable(error));
        const QString bad = dir_.filePath("nema/folder/x.pdf");
        QVERIFY(!writePdf(report_.prepared(), bad, {}, &error));
        QVERIFY2(error.contains(bad), qPrintable(error));
        QVERIFY(!writePdf(PreparedReport(), dir_.filePath("y.pdf"), {}, &error));
    }
};

TALIRO_TEST(ReportPdfTest)
#include "tst_pdf.moc"
