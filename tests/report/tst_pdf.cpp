// The prepared pages as a PDF: real text (read back with pdftotext, Serbian
// letters included), the pages asked for, and clear errors.

#include "ReportFixtures.h"
#include "TestMain.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

class ReportPdfTest : public QObject {
    Q_OBJECT

    Report m_report;
    ListDataSet m_rows;
    QTemporaryDir m_dir;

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
        m_rows.setRows(rows);
        const QByteArray xml = fixtures::page(
            "<band type=\"master-data\" dataset=\"M\" height=\"10\">"
            "<memo x=\"0\" y=\"0\" width=\"80\" height=\"10\">[M.\"t\"]</memo></band>"
            "<band type=\"page-footer\" height=\"5\">"
            "<memo width=\"80\" height=\"5\" align=\"right\">Strana [PAGE#] od [TOTALPAGES]"
            "</memo></band>",
            148, 105);
        QVERIFY(m_report.loadFromData(xml, "t.lrf"));
        m_report.setDataSet("M", &m_rows);
        m_report.setTitle("Lista unetih čekova");
        QVERIFY2(m_report.prepare(), qPrintable(m_report.errorText()));
        QCOMPARE(m_report.pageCount(), 3); // 8 rows a page
    }

    void textCanBeReadBack() {
        const QString path = m_dir.filePath("sve.pdf");
        QString error;
        QVERIFY2(writePdf(m_report.prepared(), path, {}, &error), qPrintable(error));
        QCOMPARE(pdfInfo(path, "Pages"), QStringLiteral("3"));
        QCOMPARE(pdfInfo(path, "Title"), QStringLiteral("Lista unetih čekova"));
        QVERIFY(pdfInfo(path, "Page size").startsWith("419.") ||
                pdfInfo(path, "Page size").startsWith("420")); // 148 mm wide
        const QString text = fixtures::run("pdftotext", {"-layout", path, "-"});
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
        const QString path = m_dir.filePath("deo.pdf");
        QString error;
        QVERIFY2(writePdf(m_report.prepared(), path, {2, 0}, &error), qPrintable(error));
        QCOMPARE(pdfInfo(path, "Pages"), QStringLiteral("2"));
        const QStringList pages =
            fixtures::run("pdftotext", {path, "-"}).split('\f', Qt::SkipEmptyParts);
        QVERIFY(pages[0].contains("Strana 3 od 3"));
        QVERIFY(pages[1].contains("Strana 1 od 3"));
    }

    void errors() {
        QString error;
        QVERIFY(!writePdf(m_report.prepared(), m_dir.filePath("x.pdf"), {3}, &error));
        QVERIFY2(error.contains("4"), qPrintable(error));
        const QString bad = m_dir.filePath("nema/folder/x.pdf");
        QVERIFY(!writePdf(m_report.prepared(), bad, {}, &error));
        QVERIFY2(error.contains(bad), qPrintable(error));
        QVERIFY(!writePdf(PreparedReport(), m_dir.filePath("y.pdf"), {}, &error));
    }
};

TALIRO_TEST(ReportPdfTest)
#include "tst_pdf.moc"
