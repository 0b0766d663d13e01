// The program's templates prepare with data shaped like the program's queries,
// hold the objects the program fills, and show what the document needs.
// With TALIRO_KEEP_REPORTS=DIR set, each is also written to DIR as a PDF.

#include "ReportFixtures.h"
#include "TestMain.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace report;

namespace {
// The directory macro is joined to "/" by the compiler, so it has to be defined as a quoted
// string. The name is given with its extension.
QString templatePath(const QString& name) {
    return QStringLiteral(TALIRO_REPORTS_DIR "/") + name;
}

// Puts the texts of a page on separate lines and a form feed between pages. A search in the result
// finds part of a text, but not a phrase split over two texts.
QString allText(const PreparedReport& prepared) {
    QStringList pages;
    for (const QStringList& p : fixtures::pageTexts(prepared))
        pages.append(p.join('\n'));
    return pages.join("\n\f\n");
}
} // namespace

// Each test loads a real template, binds datasets under the names the template uses, sets texts
// and visibility, prepares the pages and then searches their text. Datasets are declared before
// the report, which holds their addresses. The order counts: what is set after prepare() would not
// be on the pages already prepared.
class ReportTemplatesTest : public QObject {
    Q_OBJECT

    void keep(const Report& r, const QString& name) {
        // Without the variable nothing is written and the tests leave no files behind.
        const QString dir = qEnvironmentVariable("TALIRO_KEEP_REPORTS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QString error;
        // In a helper this macro marks the test as failed but returns from keep() alone, so the
        // calling test goes on.
        QVERIFY2(writePdf(r.prepared(), dir + "/" + name + ".pdf", {}, &error), qPrintable(error));
    }

private slots:
    // The expected amounts, such as "24.690,00", have Serbian separators, so the default locale is
    // set before a report is prepared. cleanup() goes back to the C locale.
    void init() { QLocale::setDefault(QLocale("sr_Latn_RS")); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void specification() {
        ListDataSet specs(fixtures::specifications(3));
        ListDataSet cheques(fixtures::cheques(20, 3));
        // While a specification is current, the cheques are limited to those whose id_spec equals
        // its id. Without the link each specification would list all the cheques.
        cheques.setMasterLink(&specs, "id", "id_spec");
        // a specification of many cheques runs over two pages
        QList<QVariantMap> many = fixtures::cheques(20, 3);
        many.append(fixtures::cheques(30, 1));
        // The first 60 rows are the 20 cheques of each of the three specifications. The 30 added
        // ones, from index 60 on, are moved to specification 2, which then has 20 + 30 = 50.
        for (qsizetype i = 60; i < many.size(); ++i)
            many[i]["id_spec"] = 2;
        cheques.setRows(many);
        Report r;
        QVERIFY2(r.loadFromFile(templatePath("spec.lrf")), qPrintable(r.errorText()));
        r.setDataSet("specifications", &specs);
        r.setDataSet("cheques", &cheques);
        r.setMainDataSet("specifications");
        r.setTitle("Specifikacija čekova");
        QVERIFY2(r.prepare(), qPrintable(r.errorText()));
        // The linked cheques are started once for each of the three specifications. A higher count
        // would mean that the detail rows are read again needlessly.
        QCOMPARE(cheques.firstCalls(), 3);
        const QList<QStringList> pages = fixtures::pageTexts(r.prepared());
        QCOMPARE(pages.size(), 4); // one page each, two for the one of 50 cheques
        // Here contains() looks in a list, so it needs a whole text equal to the given one. In the
        // tests that use allText() a part is enough.
        QVERIFY(pages[0].contains("SPECIFIKACIJA ČEKOVA GRAĐANA"));
        QVERIFY(pages[0].contains("broj 101"));
        QVERIFY(pages[1].contains("broj 102"));
        // Specification 2 takes pages[1] and pages[2], so the third one starts at pages[3].
        QVERIFY(pages[3].contains("broj 103"));
        QVERIFY(pages[0].contains("Trgovina Đurđević d.o.o."));
        QVERIFY(pages[0].contains("UniCredit banka Srbija"));
        QVERIFY(pages[0].contains("Poštanska štedionica"));
        QVERIFY(pages[0].contains("24.690,00")); // 20 x 1.234,50
        QVERIFY(pages[0].contains("Broj čekova: 20"));
        QVERIFY(pages[0].contains("1.234,50"));
        // Page numbers start again with each specification: this one is 1 of 1 although the report
        // has four pages, and the next is numbered 1 of 2 and 2 of 2.
        QVERIFY(pages[0].contains("Strana 1 od 1"));
        QVERIFY(pages[1].contains("Strana 1 od 2"));
        QVERIFY(pages[2].contains("Strana 2 od 2"));
        QVERIFY(pages[2].contains("Serijski broj čeka")); // column names again
        QVERIFY(pages[2].contains("61.725,00"));          // 50 x 1.234,50
        // The signature texts have to be on the second page of the long specification, where it
        // ends, next to its total.
        QVERIFY(pages[2].contains("Predao") && pages[2].contains("Primio"));
        keep(r, "spec");
    }

    void summary() {
        ListDataSet specs(fixtures::specifications(4));
        Report r;
        QVERIFY2(r.loadFromFile(templatePath("zbirna-spec.lrf")), qPrintable(r.errorText()));
        r.setDataSet("specifications", &specs);
        r.setMainDataSet("specifications");
        QVERIFY2(r.prepare(), qPrintable(r.errorText()));
        const QString text = allText(r.prepared());
        QCOMPARE(r.pageCount(), 1);
        // The totals follow from the four specifications: 4 x 24.690,00 = 98.760,00 and 4 x 20
        // cheques = 80.
        for (const char* part :
             {"ZBIRNA SPECIFIKACIJA ČEKOVA", "Trgovina Đurđević d.o.o.", "4.", "104", "14.03.2025",
              "98.760,00", "80", "Strana 1 od 1", "Broj specifikacija: 4"})
            QVERIFY2(text.contains(part), part);
        keep(r, "zbirna-spec");
    }

    void recapitulationByUnit() {
        ListDataSet firm(fixtures::firm());
        ListDataSet units(fixtures::units());
        Report r;
        QVERIFY2(r.loadFromFile(templatePath("zbirna-spec-po-jedinicama.lrf")),
                 qPrintable(r.errorText()));
        // The program fills these two objects by name, so renaming them in the template would
        // break the document. Checking them first gives a clear failure.
        QVERIFY(r.hasObject("heading") && r.hasObject("periodLine"));
        r.setDataSet("firm", &firm);
        r.setDataSet("units", &units);
        r.setMainDataSet("units");
        // setMemoText() reports whether the text could be set, and the result is checked so that a
        // failure shows here and not as an absent text later.
        QVERIFY(
            r.setMemoText("heading", "REKAPITULACIJA REALIZOVANIH ČEKOVA PO POSLOVNIM JEDINICAMA"));
        QVERIFY(r.setMemoText("periodLine",
                              "za realizovane čekove - sa datumom prometa od 01.01.2025 "
                              "do 31.03.2025"));
        QVERIFY2(r.prepare(), qPrintable(r.errorText()));
        const QString text = allText(r.prepared());
        for (const char* part :
             {"REKAPITULACIJA REALIZOVANIH ČEKOVA PO POSLOVNIM JEDINICAMA",
              "za realizovane čekove - sa datumom prometa od 01.01.2025 do 31.03.2025",
              "Trgovina Đurđević d.o.o.", "Kneza Miloša 12, Čačak", "160-0000000012345-67",
              "Prodavnica Čačak centar", "350,00", "12.500,75", "13.850,74", "8"})
            QVERIFY2(text.contains(part), part);
        keep(r, "zbirna-spec-po-jedinicama");
    }

    void chequeList() {
        ListDataSet firm(fixtures::firm());
        ListDataSet rows(fixtures::chequeList());
        Report r;
        QVERIFY2(r.loadFromFile(templatePath("spec-cekova-lista.lrf")), qPrintable(r.errorText()));
        QVERIFY(r.hasObject("periodLine"));
        r.setDataSet("firm", &firm);
        r.setDataSet("cheques", &rows);
        r.setMainDataSet("cheques");
        // The period is a text on the page and does not filter: the rows come from the dataset as
        // they are, and all 7 are counted.
        QVERIFY(r.setMemoText("periodLine",
                              "za primljene čekove (datum prijema) od 01.01.2018 do 31.12.2024"));
        QVERIFY2(r.prepare(), qPrintable(r.errorText()));
        const QString text = allText(r.prepared());
        for (const char* part :
             {"LISTA UNETIH ČEKOVA", "od 01.01.2018 do 31.12.2024", "7.", "5500106", "10.01.2025",
              "16.02.2025", "2.501,50", "12.255,25", "Broj čekova: 7"})
            QVERIFY2(text.contains(part), part);
        keep(r, "spec-cekova-lista");
    }

    void emptyListStillPrintsOnePage() {
        ListDataSet firm(fixtures::firm());
        // With no rows there is nothing to take column names from, so they are given separately,
        // borrowed from the keys of a filled row.
        ListDataSet rows({}, fixtures::chequeList().first().keys());
        Report r;
        QVERIFY(r.loadFromFile(templatePath("spec-cekova-lista.lrf")));
        r.setDataSet("firm", &firm);
        r.setDataSet("cheques", &rows);
        QVERIFY2(r.prepare(), qPrintable(r.errorText()));
        // An empty list must still give a document with its heading and a count of 0, not a report
        // without pages.
        QCOMPARE(r.pageCount(), 1);
        QVERIFY(allText(r.prepared()).contains("Broj čekova: 0"));
    }

    // The inflow view's pages: one a firm, landscape, its chart as a picture
    // in its box above its table, the columns named by the firm's row.
    void inflow() {
        // One solid colour, so any point inside the picture has the same value and the scaling
        // cannot change it.
        QImage chart(400, 100, QImage::Format_RGB32);
        chart.fill(QColor(10, 120, 200));
        // The amounts are already formatted texts, so the template has to show them as given. The
        // names in k1 and k2 become column headings on this firm's page.
        QVariantMap alfa{
            {"id", 1},           {"naziv", "Alfa d.o.o."}, {"opis", "Prikaz po mesecima"},
            {"grafikon", chart}, {"k1", "Banka X"},        {"k2", "Banka Y"},
            {"u1", "1.234,56"},  {"u2", "20.000,00"},      {"uu", "21.234,56"},
            {"ub", "3"}};
        // This firm has no picture and a single bank. The values it lacks must come out blank, and
        // must not be carried over from the firm before.
        QVariantMap beta{{"id", 2},         {"naziv", "Beta a.d."}, {"opis", "Prikaz po mesecima"},
                         {"k1", "Banka Z"}, {"uu", "0,00"},         {"ub", "0"}};
        QStringList firmColumns{"id", "naziv", "opis", "grafikon", "uu", "ub"};
        // All ten pairs, k1 and u1 to k10 and u10, are declared even though the rows fill at most
        // two, so the template can refer to columns that have no value.
        for (int i = 1; i <= 10; ++i)
            firmColumns << QStringLiteral("k%1").arg(i) << QStringLiteral("u%1").arg(i);
        ListDataSet firms({alfa, beta}, firmColumns);
        ListDataSet rows;
        // The rows belong to a firm when their "stranica" equals the firm's "id": two rows for
        // firm 1 and one for firm 2.
        rows.setMasterLink(&firms, "id", "stranica");
        rows.setRows({QVariantMap{{"stranica", 1},
                                  {"period", "mart 2025"},
                                  {"vrsta", "dospeva"},
                                  {"k1", "1.234,56"},
                                  {"ukupno", "1.234,56"},
                                  {"broj", "1"}},
                      QVariantMap{{"stranica", 1},
                                  {"period", "april 2025"},
                                  {"vrsta", "dospeva"},
                                  {"k2", "20.000,00"},
                                  {"ukupno", "20.000,00"},
                                  {"broj", "2"}},
                      QVariantMap{{"stranica", 2}, {"period", "mart 2025"}, {"broj", "0"}}},
                     {"stranica", "period", "vrsta", "k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8",
                      "k9", "k10", "ukupno", "broj"});
        Report r;
        QVERIFY2(r.loadFromFile(templatePath("priliv.lrf")), qPrintable(r.errorText()));
        QVERIFY(r.hasObject("chart"));
        r.setDataSet("firms", &firms);
        r.setDataSet("rows", &rows);
        QVERIFY2(r.prepare(), qPrintable(r.errorText()));
        QCOMPARE(r.pageCount(), 2);
        QVERIFY(r.prepared().pageLayout(0).orientation() == QPageLayout::Landscape);
        const QList<QStringList> pages = fixtures::pageTexts(r.prepared());
        for (const char* part : {"PRILIV ČEKOVA", "Alfa d.o.o.", "Banka X", "Banka Y", "mart 2025",
                                 "april 2025", "20.000,00", "21.234,56", "Vrsta", "Ukupno"})
            QVERIFY2(pages[0].contains(part), part);
        QVERIFY(pages[1].contains("Beta a.d.") && pages[1].contains("Banka Z"));
        // The amount belongs to the first firm, so finding it here would mean that the link
        // between firms and rows failed.
        QVERIFY(!pages[1].contains("20.000,00"));
        // The picture in the middle of its box (10 mm margin, 8 mm header,
        // 12 mm down the firm's band), on the first page alone.
        const auto pixel = [&](int page) {
            // Two pixels to the millimetre: A4 on its side, 297 x 210 mm, becomes 594 x 420. The
            // painter is scaled by the same 2, so the page is drawn in millimetres.
            QImage paper(297 * 2, 210 * 2, QImage::Format_RGB32);
            paper.fill(Qt::white);
            QPainter p(&paper);
            p.scale(2, 2);
            r.prepared().paintPage(page, p);
            // Painting is finished before the image is read.
            p.end();
            // The point is 148 mm across and 10 + 8 + 12 + 35 = 65 mm down, which is pixel 296,
            // 130. If the template's margin, header or box moves, these numbers must follow.
            return paper.pixelColor(int((10 + 138) * 2), int((10 + 8 + 12 + 35) * 2));
        };
        QCOMPARE(pixel(0), QColor(10, 120, 200));
        // The second firm has no picture, so the white the image was filled with still shows at
        // the same point.
        QCOMPARE(pixel(1), QColor(Qt::white));
        keep(r, "priliv");
    }

    void paymentOrders_data() {
        QTest::addColumn<bool>("reference");
        QTest::newRow("with the specification's number") << true;
        QTest::newRow("without") << false;
    }
    void paymentOrders() {
        QFETCH(bool, reference);
        ListDataSet orders(fixtures::orders(3));
        Report r;
        QVERIFY2(r.loadFromFile(templatePath("nalog_prenos.lrf")), qPrintable(r.errorText()));
        QVERIFY(r.hasObject("poziv_o") && r.hasObject("svrha"));
        r.setDataSet("orders", &orders);
        // Hiding the object is how the program leaves out the specification's number. It has to
        // happen before prepare().
        QVERIFY(r.setObjectVisible("poziv_o", reference));
        QVERIFY(r.setMemoText("svrha", "Polog pazara - čekovi građana"));
        QVERIFY2(r.prepare(), qPrintable(r.errorText()));
        QCOMPARE(r.pageCount(), 2); // two orders a page
        const QString text = allText(r.prepared());
        // Counted over both pages, once for each of the three orders. A fourth would mean that the
        // empty half of the second page was printed as an order.
        QCOMPARE(text.count("NALOG ZA PRENOS"), 3);
        QCOMPARE(text.count("Polog pazara - čekovi građana"), 3);
        // The code must occur once in each order and nowhere else, so fixture numbers that happen
        // to contain 283 would upset this count.
        QCOMPARE(text.count("283"), 3);
        QCOMPARE(text.count("=24.690,00"), 3);
        for (const char* part :
             {"Poštanska štedionica", "Beograd", "Trgovina Đurđević d.o.o.", "200-0000000001234-56",
              "160-0000000012345-67", "RSD", "Čačak, 14.03.2025", "17.03.2025"})
            QVERIFY2(text.contains(part), part);
        // One check serves both rows: the number has to be present when asked for and absent when
        // hidden.
        QCOMPARE(text.contains(" spec.br.101"), reference);
        // Both rows would write the same file name, so the one with the number is kept and the
        // second does not overwrite it.
        if (reference)
            keep(r, "nalog_prenos");
    }
};

TALIRO_TEST(ReportTemplatesTest)
#include "tst_templates.moc"
