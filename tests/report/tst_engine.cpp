// Preparation through the public API: page breaks, growing bands, master and
// detail, sums and counts, page numbers, named objects and errors.

#include "ReportFixtures.h"
#include "TestMain.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace report;
using fixtures::page;
using fixtures::pageOf;
using fixtures::pageTexts;

namespace {

// Ids run from 1 to n and the text repeats the id, so numbered("red ", 2) gives {1, "red 1"} and
// {2, "red 2"}. With n = 0 the list is empty, which is why callers that may ask for no rows also
// hand the data set its column names.
QList<QVariantMap> numbered(const QString& prefix, int n) {
    QList<QVariantMap> rows;
    for (int i = 1; i <= n; ++i)
        rows.append(QVariantMap{{"id", i}, {"t", prefix + QString::number(i)}});
    return rows;
}

// Masters m1..mN, each with `perMaster[i]` details d<i>.<j> of amount j.
struct MasterDetail {
    // The link between the sets is made with the address of masters, so both are members of one
    // object. Tests declare it before the Report, so it outlives the report that uses it.
    ListDataSet masters;
    ListDataSet details;
    MasterDetail(const QList<int>& perMaster) {
        QList<QVariantMap> m, d;
        // Master ids start at 1 and the amounts of its details run 1, 2, 3 and so on. {2, 0, 3}
        // therefore gives amount sums of 3, 0 and 6, which the total tests rely on.
        for (int i = 0; i < perMaster.size(); ++i) {
            m.append(QVariantMap{{"id", i + 1}, {"t", QStringLiteral("m%1").arg(i + 1)}});
            for (int j = 1; j <= perMaster[i]; ++j)
                d.append(QVariantMap{{"id_m", i + 1},
                                     {"t", QStringLiteral("d%1.%2").arg(i + 1).arg(j)},
                                     {"iznos", double(j)}});
        }
        masters.setRows(m);
        // The columns are named here because perMaster may hold only zeros, and then there is no
        // detail row to take the names from.
        details.setRows(d, {"id_m", "t", "iznos"});
        // A detail belongs to the master whose "id" equals its "id_m"; a master without a match,
        // such as the middle one of {2, 0, 3}, simply has no details.
        details.setMasterLink(&masters, "id", "id_m");
    }
    // The names M and D must match the dataset attributes and the [M."t"] style fields in the
    // templates. Tests call this after loading and before prepare().
    void bind(Report& r) {
        r.setDataSet("M", &masters);
        r.setDataSet("D", &details);
    }
};

// The text is escaped because fields such as [M."t"] contain quotes and the result must be valid
// XML; extra goes in unescaped since it is a run of ready-made attributes. Both are passed in one
// arg() call, so a percent sign followed by a digit in one of them is not taken for a placeholder.
// The memo's 80 mm is the width between the margins of a 100 mm page.
QString band(const QString& type, int height, const QString& text, const QString& extra = {}) {
    return QStringLiteral("<band type=\"%1\" height=\"%2\" %3><memo x=\"0\" y=\"0\" width=\"80\" "
                          "height=\"%2\">%4</memo></band>\n")
        .arg(type)
        .arg(height)
        .arg(extra, text.toHtmlEscaped());
}

} // namespace

// Qt Test runs the private slots. A slot ending in _data fills a table, and the slot of the same
// name without the ending runs once for each table row, where QFETCH variables must be named
// exactly like the columns. The usual course of a test is to load a template, attach the data
// sets, prepare, and then compare texts and positions recorded from the prepared pages.
class ReportEngineTest : public QObject {
    Q_OBJECT
private slots:
    void pageBreaks_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("headerAndFooter");
        QTest::addColumn<QList<int>>("rowsPerPage");
        // 100 mm pages, 10 mm margins: 80 mm for 10 mm rows; a page header and
        // footer of 10 mm each leave 60 mm.
        QTest::newRow("one page, full") << 8 << false << QList<int>{8};
        // Eight rows of 10 mm fill the 80 mm exactly, so the ninth is the first to need a second
        // page. The row above it proves that a page filled to the last millimetre adds no empty
        // page after it.
        QTest::newRow("one row more") << 9 << false << QList<int>{8, 1};
        QTest::newRow("header and footer") << 13 << true << QList<int>{6, 6, 1};
        // Without data there is still one page, carrying the header and the footer but no rows.
        QTest::newRow("no rows") << 0 << true << QList<int>{0};
    }
    void pageBreaks() {
        QFETCH(int, rows);
        QFETCH(bool, headerAndFooter);
        QFETCH(QList<int>, rowsPerPage);
        QString bands = band("master-data", 10, "[M.\"t\"]", "dataset=\"M\"");
        if (headerAndFooter)
            bands += band("page-header", 10, "Zaglavlje") +
                     band("page-footer", 10, "Strana [PAGE#] od [TOTALPAGES]");
        // The columns are given explicitly for the case of zero rows, where numbered() returns
        // nothing to read them from.
        ListDataSet data(numbered("red ", rows), {"id", "t"});
        Report r;
        QVERIFY2(r.loadFromData(page(bands), "t.lrf"), qPrintable(r.errorText()));
        r.setDataSet("M", &data);
        QVERIFY2(r.prepare(), qPrintable(r.errorText()));
        QCOMPARE(r.pageCount(), rowsPerPage.size());
        // Keeps counting across pages: each row text must carry the next number, so a row lost,
        // repeated or out of order at a page break fails the comparison.
        int next = 1;
        for (int p = 0; p < r.pageCount(); ++p) {
            auto device = fixtures::record(r.prepared(), p);
            // Neither "Zaglavlje" nor "Strana 1 od 3" contains "red ", so only the data rows
            // remain.
            QStringList dataTexts = device->textList().filter("red ");
            QCOMPARE(dataTexts.size(), rowsPerPage[p]);
            for (const QString& t : dataTexts)
                QCOMPARE(t, QStringLiteral("red %1").arg(next++));
            for (const auto& t : device->texts)
                QVERIFY2(t.pos.y() < 90, qPrintable(t.text)); // above the bottom margin
            if (headerAndFooter) {
                QCOMPARE(device->textList().first(), QStringLiteral("Zaglavlje"));
                // The total is needed in the first page's footer already, although it is known
                // only when the last page has been laid out. For 13 rows page one must read
                // "Strana 1 od 3".
                const QString footer =
                    QStringLiteral("Strana %1 od %2").arg(p + 1).arg(rowsPerPage.size());
                QVERIFY2(device->find(footer), qPrintable(device->textList().join('|')));
                QVERIFY(device->find(footer)->pos.y() > 80); // at the bottom of the page
            }
        }
        // After the last page next is one past the last row; with 13 rows it must have reached 14,
        // which rules out rows missing at the end.
        QCOMPARE(next, rows + 1);
        // The fixture's page is 100 by 100 mm unless other sizes are passed, and every height
        // computed in these tests starts from that.
        QCOMPARE(r.prepared().pageLayout(0).fullRect(QPageLayout::Millimeter).size(),
                 QSizeF(100, 100));
    }

    // Pages are counted from 0. Only the second master's page differs between the two cases: its
    // first detail lands on page 1 either way, because 10 mm hold one band but not two.
    void keepTogether_data() {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<int>("pageOfSecondMaster");
        QTest::addColumn<int>("pageOfItsFirstDetail");
        QTest::newRow("kept together") << true << 1 << 1;
        QTest::newRow("split") << false << 0 << 1;
    }
    void keepTogether() {
        QFETCH(bool, keep);
        QFETCH(int, pageOfSecondMaster);
        QFETCH(int, pageOfItsFirstDetail);
        // A 30 mm title and a first group of 40 mm leave 10 mm: room for the
        // second master row, not for its details.
        MasterDetail md({3, 3});
        const QString bands =
            band("report-title", 30, "Naslov") +
            band(
                "master-data", 10, "[M.\"t\"]",
                QStringLiteral("dataset=\"M\" keep-together=\"%1\"").arg(keep ? "true" : "false")) +
            band("detail-data", 10, "[D.\"t\"]", "dataset=\"D\"");
        Report r;
        QVERIFY2(r.loadFromData(page(bands), "t.lrf"), qPrintable(r.errorText()));
        md.bind(r);
        QVERIFY2(r.prepare(), qPrintable(r.errorText()));
        // The first group ends at 30 + 10 + 3 * 10 = 70 mm of the 80, so keeping together must not
        // move it, whatever the option says.
        QCOMPARE(pageOf(r.prepared(), "m1"), 0);
        QCOMPARE(pageOf(r.prepared(), "d1.3"), 0);
        QCOMPARE(pageOf(r.prepared(), "m2"), pageOfSecondMaster);
        QCOMPARE(pageOf(r.prepared(), "d2.1"), pageOfItsFirstDetail);
    }

    void headerStaysWithItsRowsAndRepeats_data() {
        QTest::addColumn<bool>("repeat");
        QTest::newRow("once") << false;
        QTest::newRow("on every page") << true;
    }
    void headerStaysWithItsRowsAndRepeats() {
        QFETCH(bool, repeat);
        // Title 60 mm + master 10 mm leave 10 mm: the detail header would fit
        // alone but goes to the next page with the first detail row.
        MasterDetail md({12});
        const QString bands = band("report-title", 60, "Naslov") +
                              band("master-data", 10, "[M.\"t\"]", "dataset=\"M\"") +
                              band("detail-header", 10, "Kolone",
                                   QStringLiteral("repeat=\"%1\"").arg(repeat ? "true" : "false")) +
                              band("detail-data", 10, "[D.\"t\"]", "dataset=\"D\"");
        Report r;
        QVERIFY2(r.loadFromData(page(bands), "t.lrf"), qPrintable(r.errorText()));
        md.bind(r);
        QVERIFY2(r.prepare(), qPrintable(r.errorText()));
        QCOMPARE(pageOf(r.prepared(), "m1"), 0);
        QCOMPARE(pageOf(r.prepared(), "Kolone"), 1);
        QCOMPARE(pageOf(r.prepared(), "d1.1"), 1);
        // Page two holds the header and d1.1 to d1.7, which makes 80 mm; d1.8 to d1.12 are left
        // for page three.
        const QList<QStringList> pages = pageTexts(r.prepared());
        QCOMPARE(pages.size(), 3); // 7 rows after the header on page 2, 5 on page 3
        QCOMPARE(pages[2].contains("Kolone"), repeat);
        // Checks the order as well as the presence: a repeated header has to come above the first
        // row of the page, and without repetition d1.8 opens it.
        QCOMPARE(pages[2].first(), repeat ? QStringLiteral("Kolone") : QStringLiteral("d1.8"));
    }

    void bandGrowsWithItsText() {
        // Two cells of one row: the long text grows the band, the short cell's
        // frame follows it down, and the next row starts below.
        const QString longText = QStringLiteral("Svrha: ") + QString("reč ").repeated(30);
        ListDataSet data({QVariantMap{{"a", longText}, {"b", "kratko"}},
                          QVariantMap{{"a", "drugi"}, {"b", "red"}}});
        const QByteArray xml =
            page("<band type=\"master-data\" dataset=\"M\" height=\"6\" stretch=\"true\">"
                 "<memo x=\"0\" y=\"0\" width=\"40\" height=\"6\" frame=\"all\">[M.\"a\"]</memo>"
                 "<memo x=\"40\" y=\"0\" width=\"40\" height=\"6\" frame=\"all\">[M.\"b\"]</memo>"
                 "</band>");
        Report r;
        QVERIFY2(r.loadFromData(xml, "t.lrf"), qPrintable(r.errorText()));
        r.setDataSet("M", &data);
        QVERIFY2(r.prepare(), qPrintable(r.errorText()));
        auto d = fixtures::record(r.prepared(), 0);
        // Every word is there, on several lines inside the 40 mm cell.
        const RecordingDevice::Text* second = d->find("drugi");
        // QVERIFY leaves the test on failure, so the pointer is known to be set before the loop
        // below reads through it.
        QVERIFY(second);
        // Collects the wrapped lines of the long cell: everything above the second row except the
        // short neighbour. The x range of 10 to 50 is the left margin plus the 40 mm cell.
        QStringList lines;
        for (const auto& t : d->texts)
            if (t.pos.y() < second->pos.y() && t.text != "kratko") {
                lines.append(t.text);
                QVERIFY(t.pos.x() >= 10 && t.pos.x() < 50);
            }
        QVERIFY(lines.size() > 3);
        // Wrapping decides where the spaces between words end up, and the source text ends in a
        // space, so both sides are reduced to single blanks. The words and their order must still
        // match exactly.
        QCOMPARE(lines.join(' ').simplified(), longText.simplified());
        // Two rows of two framed cells. The rectangles are compared in the order they were drawn:
        // 0 and 1 are the tall row, 2 and 3 the short one.
        QCOMPARE(d->rects.size(), 4);
        QCOMPARE(d->rects[0].height(), d->rects[1].height()); // both cells of the tall row
        // A lower bound instead of an exact height, since line height depends on the font. With at
        // least four lines the row must be over 12 mm, twice the 6 mm of the template.
        QVERIFY2(d->rects[0].height() > lines.size() * 3,
                 qPrintable(QString::number(d->rects[0].height())));
        QCOMPARE(d->rects[2].top(), d->rects[0].bottom()); // next row right below
        // The growth belongs to one row only: the second row is back at the template's height.
        QCOMPARE(d->rects[2].height(), 6.0);
    }

    void bandTallerThanAPageContinuesOnTheNext() {
        QStringList words;
        for (int i = 1; i <= 60; ++i)
            words.append(QStringLiteral("linija%1").arg(i));
        // The line breaks are part of the value, so each word must come out as a line of its own,
        // 60 in all, from a band only 5 mm high in the template.
        ListDataSet data({QVariantMap{{"a", words.join('\n')}}});
        const QByteArray xml =
            page("<band type=\"master-data\" dataset=\"M\" height=\"5\" stretch=\"true\">"
                 "<memo x=\"0\" y=\"0\" width=\"80\" height=\"5\">[M.\"a\"]</memo></band>");
        Report r;
        QVERIFY2(r.loadFromData(xml, "t.lrf"), qPrintable(r.errorText()));
        r.setDataSet("M", &data);
        QVERIFY2(r.prepare(), qPrintable(r.errorText()));
        // The exact number of pages depends on the font's line height, so only the overflow itself
        // is required here.
        QVERIFY(r.pageCount() >= 2);
        QStringList all;
        for (int p = 0; p < r.pageCount(); ++p) {
            auto d = fixtures::record(r.prepared(), p);
            for (const auto& t : d->texts) {
                // On each page the text must stay between the 10 mm margins, also where the band
                // is cut and continued.
                QVERIFY(t.pos.y() > 10 && t.pos.y() <= 90);
                all.append(t.text);
            }
        }
        // Comparing the whole list in order shows that no line is lost, doubled or split at a page
        // cut.
        QCOMPARE(all, words);
    }

    void detailIsReadForEveryMasterRow() {
        MasterDetail md({2, 0, 3});
        const QString bands = band("master-data", 8, "[M.\"t\"]", "dataset=\"M\"") +
                              band("detail-data", 5, "[LINE#]. [D.\"t\"]", "dataset=\"D\"");
        Report r;
        QVERIFY2(r.loadFromData(page(bands, 100, 200), "t.lrf"), qPrintable(r.errorText()));
        md.bind(r);
        QVERIFY2(r.prepare(), qPrintable(r.errorText()));
        // The detail set is started once for each master row, including the second, which has no
        // details. Fewer calls would mean stale rows, more would mean needless reading.
        QCOMPARE(md.details.firstCalls(), 3);
        // LINE# starts again at 1 under each master, so the first detail of m3 is "1. d3.1" and
        // not the third line. All bands together take 49 mm, so one page holds everything.
        QCOMPARE(pageTexts(r.prepared()),
                 QList<QStringList>(
                     {{"m1", "1. d1.1", "2. d1.2", "m2", "m3", "1. d3.1", "2. d3.2", "3. d3.3"}}));
    }

    // Both options give the same three pages and differ only in the footers. With
    // reset-page-numbers alone the second master also starts a page, and TOTALPAGES then counts
    // the pages of one master row, so the last page reads 1/1.
    void newPageAndPageNumbersPerMasterRow_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("footers");
        // Master 1 needs two pages (10 details of 10 mm), master 2 one.
        QTest::newRow("new page") << "new-page=\"true\"" << QStringList{"1/3", "2/3", "3/3"};
        QTest::newRow("numbers per master row")
            << "reset-page-numbers=\"true\"" << QStringList{"1/2", "2/2", "1/1"};
    }
    void newPageAndPageNumbersPerMasterRow() {
        QFETCH(QString, option);
        QFETCH(QStringList, footers);
        MasterDetail md({10, 1});
        const QString bands = band("master-data", 10, "[M.\"t\"]", "dataset=\"M\" " + option) +
                              band("detail-data", 10, "[D.\"t\"]", "dataset=\"D\"") +
                              band("page-footer", 10, "[PAGE#]/[TOTALPAGES]");
        Report r;
        QVERIFY2(r.loadFromData(page(bands), "t.lrf"), qPrintable(r.errorText()));
        md.bind(r);
        QVERIFY2(r.prepare(), qPrintable(r.errorText()));
        // The footer leaves 70 mm: m1 with d1.1 to d1.6, then d1.7 to d1.10 on page two. That
        // leaves 30 mm there, enough for the 20 mm of m2 and its detail, so it is the option that
        // sends m2 to page three.
        const QList<QStringList> pages = pageTexts(r.prepared());
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pages[0].first(), QStringLiteral("m1"));
        QCOMPARE(pages[1].first(), QStringLiteral("d1.7"));
        QCOMPARE(pages[2].first(), QStringLiteral("m2"));
        for (int p = 0; p < 3; ++p)
            QCOMPARE(pages[p].last(), footers[p]);
    }

    // A master row's detail footer that goes over to a page of its own: the
    // next master row still starts a new page, and the footer's page counts
    // with its own row.
    void footerOnAPageOfItsOwn_data() { newPageAndPageNumbersPerMasterRow_data(); }
    // Uses the same table as the test above, since the expected page numbers are the same although
    // page two now holds only the detail footer.
    void footerOnAPageOfItsOwn() {
        QFETCH(QString, option);
        QFETCH(QStringList, footers);
        // Master 1 and its six details fill the first page exactly.
        MasterDetail md({6, 1});
        const QString bands = band("master-data", 10, "[M.\"t\"]", "dataset=\"M\" " + option) +
                              band("detail-data", 10, "[D.\"t\"]", "dataset=\"D\"") +
                              band("detail-footer", 10, "f[COUNT(D)]", "keep-together=\"true\"") +
                              band("page-footer", 10, "[PAGE#]/[TOTALPAGES]");
        Report r;
        QVERIFY2(r.loadFromData(page(bands), "t.lrf"), qPrintable(r.errorText()));
        md.bind(r);
        QVERIFY2(r.prepare(), qPrintable(r.errorText()));
        const QList<QStringList> pages = pageTexts(r.prepared());
        QCOMPARE(pages.size(), 3);
        // The footer moves alone and leaves d1.6 on the first page, despite its keep-together. It
        // still counts six details, none of which is on its own page.
        QCOMPARE(pages[1], (QStringList{"f6", footers[1]}));
        // The 30 mm of this group would have fitted below f6, so a master row's new page must not
        // be skipped because the page before it holds only a footer. The count starts again at 1
        // for the new master.
        QCOMPARE(pages[2], (QStringList{"m2", "d2.1", "f1", footers[2]}));
        QCOMPARE(pages[0].last(), footers[0]);
    }

    void sumsAndCounts() {
        MasterDetail md({3, 2});
        // Replaces the rows made by the constructor; the link set up there stays in force and
        // sorts these by id_m as before. The third row has a null amount on purpose, to tell the
        // two kinds of COUNT apart.
        md.details.setRows({QVariantMap{{"id_m", 1}, {"t", "a"}, {"iznos", 1000.5}},
                            QVariantMap{{"id_m", 1}, {"t", "b"}, {"iznos", 2000.25}},
                            QVariantMap{{"id_m", 1}, {"t", "c"}, {"iznos", QVariant()}},
                            QVariantMap{{"id_m", 2}, {"t", "d"}, {"iznos", 0.25}},
                            QVariantMap{{"id_m", 2}, {"t", "e"}, {"iznos", 10.0}}},
                           {"id_m", "t", "iznos"});
        // Inside a field, what follows the bar is the number format, here with thousands
        // separators and two decimals.
        const QString fmt = " | #,##0.00";
        const QString bands =
            band("master-data", 5, "[M.\"t\"]", "dataset=\"M\"") +
            band("detail-data", 5, "[D.\"t\"]", "dataset=\"D\"") +
            band("detail-footer", 5,
                 "[SUM(D.\"iznos\")" + fmt + "] [COUNT(D)] [COUNT(D.\"iznos\")]") +
            band("master-footer", 5, "M: [SUM(D.\"iznos\")" + fmt + "] [COUNT(M)]") +
            band("report-summary", 5, "R: [SUM(D.\"iznos\")" + fmt + "] [COUNT(D)]");
        Report r;
        QVERIFY2(r.loadFromData(page(bands, 100, 200), "t.lrf"), qPrintable(r.errorText()));
        md.bind(r);
        QVERIFY2(r.prepare(), qPrintable(r.errorText()));
        // COUNT(D) counts rows, COUNT(D."iznos") only rows with a value, and SUM passes over the
        // null: 1000.50 + 2000.25 gives 3,000.75 with counts 3 and 2. The detail footer starts
        // afresh for each master, while the two later bands cover all five rows: 3,000.75 + 10.25
        // = 3,011.00.
        QCOMPARE(pageTexts(r.prepared()).first(),
                 QStringList({"m1", "a", "b", "c", "3,000.75 3 2", "m2", "d", "e", "10.25 2 2",
                              "M: 3,011.00 2", "R: 3,011.00 5"}));
    }

    // Past its last row a dataset shows that row: the page header of a page
    // that holds only the summary, and the page footer of the last page.
    void lastRowAfterTheRows_data() {
        // The expected headers also give the expected number of pages. On the first page the
        // header shows row 1, because it is printed while that row is current.
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("headers"); // of every page
        // 60 mm between header and footer: three rows and the 30 mm summary
        // share a page, four to six rows send it to a page of its own, from
        // seven on the last row goes with it.
        QTest::newRow("summary below the rows") << 3 << QStringList{"red 1"};
        QTest::newRow("summary alone, first") << 4 << QStringList{"red 1", "red 4"};
        QTest::newRow("summary alone, full page before") << 6 << QStringList{"red 1", "red 6"};
        // Six rows fill page one. The seventh and the 30 mm summary take 40 of the 60 mm on page
        // two, so the header there shows row 7 because it is printed on that page, not because the
        // data has ended.
        QTest::newRow("last row with the summary") << 7 << QStringList{"red 1", "red 7"};
    }
    void lastRowAfterTheRows() {
        QFETCH(int, rows);
        QFETCH(QStringList, headers);
        // Data rows print "#" and the id instead of the text, so they can be told from the header
        // and footer, which print the "red n" text of the same row.
        const QString bands = band("page-header", 10, "[M.\"t\"]") +
                              band("master-data", 10, "#[M.\"id\"]", "dataset=\"M\"") +
                              band("report-summary", 30, "Ukupno: [COUNT(M)]") +
                              band("page-footer", 10, "dno [M.\"t\"]");
        ListDataSet data(numbered("red ", rows), {"id", "t"});
        Report r;
        QVERIFY2(r.loadFromData(page(bands), "t.lrf"), qPrintable(r.errorText()));
        r.setDataSet("M", &data);
        QVERIFY2(r.prepare(), qPrintable(r.errorText()));
        const QList<QStringList> pages = pageTexts(r.prepared());
        QCOMPARE(pages.size(), headers.size());
        for (int p = 0; p < pages.size(); ++p)
            QCOMPARE(pages[p].first(), headers[p]);
        QCOMPARE(pages.last().last(), QStringLiteral("dno red %1").arg(rows));
        // The last page is without data rows exactly when the summary was sent on alone, that is
        // for four to six rows.
        QCOMPARE(pages.last().filter("#").isEmpty(), rows >= 4 && rows <= 6);
        QVERIFY(pages.last().contains(QStringLiteral("Ukupno: %1").arg(rows)));
    }

    // The detail footer after the detail rows shows the last of them; a
    // master row without details shows none of the previous row's.
    void detailFooterShowsItsLastDetailRow() {
        MasterDetail md({2, 0, 1});
        const QString bands = band("master-data", 5, "[M.\"t\"]", "dataset=\"M\"") +
                              band("detail-data", 5, "[D.\"t\"]", "dataset=\"D\"") +
                              band("detail-footer", 5, "posle [D.\"t\"]");
        Report r;
        QVERIFY2(r.loadFromData(page(bands, 100, 200), "t.lrf"), qPrintable(r.errorText()));
        md.bind(r);
        QVERIFY2(r.prepare(), qPrintable(r.errorText()));
        // For m2 the field is empty and only "posle" remains; "posle d1.2" there would mean that
        // the previous master's last detail was still being shown.
        QCOMPARE(pageTexts(r.prepared()).first(),
                 QStringList({"m1", "d1.1", "d1.2", "posle d1.2", "m2", "posle", "m3", "d3.1",
                              "posle d3.1"}));
    }

    // Over the master's dataset, a detail footer totals its own master row.
    void masterRowTotalsInItsDetailFooter() {
        MasterDetail md({2, 0, 3});
        // The detail footer mixes totals over both sets, and the master footer repeats them over
        // the whole run, so each scope can be checked against the other.
        const QString bands =
            band("master-data", 5, "[M.\"t\"]", "dataset=\"M\"") +
            band("detail-data", 5, "[D.\"t\"]", "dataset=\"D\"") +
            band("detail-footer", 5,
                 "[SUM(M.\"id\")] [COUNT(M)] [COUNT(M.\"t\")] [SUM(D.\"iznos\")] [COUNT(D)]") +
            band("master-footer", 5, "M: [SUM(M.\"id\")] [COUNT(M)] [SUM(D.\"iznos\")]");
        Report r;
        QVERIFY2(r.loadFromData(page(bands, 100, 200), "t.lrf"), qPrintable(r.errorText()));
        md.bind(r);
        QVERIFY2(r.prepare(), qPrintable(r.errorText()));
        // Seen from one master row, SUM(M."id") is its own id and COUNT(M) is 1, while the D
        // totals cover its details: 1 + 2 = 3 for m1. Without details they print 0, not an empty
        // text. The master footer adds up to ids 1 + 2 + 3 = 6, three rows and amounts 3 + 0 + 6 =
        // 9.
        QCOMPARE(pageTexts(r.prepared()).first(),
                 QStringList({"m1", "d1.1", "d1.2", "1 1 1 3 2", "m2", "2 1 1 0 0", "m3", "d3.1",
                              "d3.2", "d3.3", "3 1 1 6 3", "M: 6 3 9"}));
    }

    void aggregatesOnlyWhereTheirRowsAreKnown() {
        Report r;
        // A page header has no set of rows to add up, so the field is refused on loading, before
        // any data set is attached. The message must give the file name passed in, the template
        // line and the function.
        QVERIFY(!r.loadFromData(page(band("page-header", 5, "[SUM(M.\"iznos\")]")), "zbir.lrf"));
        QVERIFY2(r.errorText().contains("zbir.lrf") && r.errorText().contains("red 3") &&
                     r.errorText().contains("SUM"),
                 qPrintable(r.errorText()));
    }

    void namedObjects() {
        ListDataSet data({QVariantMap{{"br", 7}}});
        const QByteArray xml =
            page("<band type=\"master-data\" dataset=\"M\" height=\"20\">"
                 "<memo name=\"periodLine\" x=\"0\" y=\"0\" width=\"80\" height=\"5\">stari</memo>"
                 "<memo name=\"poziv_o\" x=\"0\" y=\"5\" width=\"80\" height=\"5\"> spec.br. "
                 "[M.\"br\"]</memo>"
                 "<line name=\"Linija\" x1=\"0\" y1=\"12\" x2=\"80\" y2=\"12\"/>"
                 "<rect name=\"Okvir\" x=\"0\" y=\"14\" width=\"80\" height=\"5\"/>"
                 "</band>");
        Report r;
        QVERIFY2(r.loadFromData(xml, "t.lrf"), qPrintable(r.errorText()));
        r.setDataSet("M", &data);
        // "periodline" is not in the template and is found all the same: object names are matched
        // without regard to case.
        for (const char* name : {"periodLine", "periodline", "poziv_o", "Linija", "Okvir"})
            QVERIFY2(r.hasObject(name), name);
        QVERIFY(!r.hasObject("heading"));
        QVERIFY(r.prepare());
        // Prepared once before any change, to show the template's own text. The leading space of
        // the second memo is kept.
        QCOMPARE(pageTexts(r.prepared()).first(), QStringList({"stari", " spec.br. 7"}));

        // Brackets in text set by code are text, not fields.
        QVERIFY(r.setMemoText("periodLine", "za čekove [od] 01.01.2018 do 31.12.2024"));
        // The object exists but is a line, which has no text to set, so the call returns false
        // just as it does for an unknown name.
        QVERIFY(!r.setMemoText("Linija", "x"));
        QVERIFY(!r.setMemoText("heading", "x"));
        QVERIFY(r.setObjectVisible("poziv_o", false));
        QVERIFY(r.setObjectVisible("Linija", false));
        QVERIFY(r.setObjectVisible("Okvir", false));
        QVERIFY(!r.setObjectVisible("Nema", false));
        // Changes made through the object names take effect on the next prepare(); the template is
        // not loaded again.
        QVERIFY(r.prepare());
        auto d = fixtures::record(r.prepared(), 0);
        QCOMPARE(d->textList(), QStringList({"za čekove [od] 01.01.2018 do 31.12.2024"}));
        QVERIFY(d->lines.isEmpty());
        QVERIFY(d->rects.isEmpty());
        QVERIFY(r.setObjectVisible("poziv_o", true));
        QVERIFY(r.prepare());
        // Showing the memo again brings it back, and the text set for periodLine is still there,
        // which makes two texts.
        QCOMPARE(pageTexts(r.prepared()).first().size(), 2);
    }

    void errors_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("not xml") << QByteArray("<report>\n<page>\n</report>\n")
                                 << QStringList{"t.lrf", "red 3"};
        QTest::newRow("unknown element")
            << page("<band type=\"master-data\" height=\"5\">\n<barcode/></band>")
            << QStringList{"t.lrf", "red 4", "<barcode>"};
        QTest::newRow("bad value") << page("<band type=\"master-data\" height=\"pet\"/>")
                                   << QStringList{"t.lrf", "red 3", "height=\"pet\""};
        // A misspelt attribute is an error and not silently ignored, since the band would
        // otherwise be laid out with a height nobody asked for.
        QTest::newRow("unknown attribute") << page("<band type=\"master-data\" heigth=\"5\"/>")
                                           << QStringList{"t.lrf", "red 3", "heigth"};
        QTest::newRow("unknown band") << page("<band type=\"groupheader\" height=\"5\"/>")
                                      << QStringList{"t.lrf", "red 3", "groupheader"};
        // An unknown field is found on loading, at the line of its memo, so a template with a
        // typing error never reaches prepare().
        QTest::newRow("unknown expression")
            << page("<band type=\"page-header\" height=\"5\">\n"
                    "<memo x=\"0\" y=\"0\" width=\"9\" height=\"5\">[STRANA]</memo></band>")
            << QStringList{"t.lrf", "red 4", "[STRANA]"};
        QTest::newRow("no page") << QByteArray("<report/>") << QStringList{"t.lrf", "<page>"};
        QTest::newRow("twice the same name")
            << page("<band type=\"page-header\" height=\"5\">"
                    "<memo name=\"A\"/>\n<memo name=\"A\"/></band>")
            << QStringList{"t.lrf", "red 4", "\"A\""};
    }
    void errors() {
        QFETCH(QByteArray, xml);
        QFETCH(QStringList, expected);
        Report r;
        QVERIFY(!r.loadFromData(xml, "t.lrf"));
        // A failed load leaves no half-built template behind: the report counts as not loaded, and
        // prepare() below returns false.
        QVERIFY(!r.isLoaded());
        for (const QString& part : expected)
            QVERIFY2(r.errorText().contains(part), qPrintable(r.errorText()));
        QVERIFY(!r.prepare());
    }

    // An image shows a picture of its dataset's current row (a master row's
    // own on each of its pages), or the one the program sets; a box holds it
    // without distorting it.
    void imagesOfTheRowsAndOfTheProgram() {
        // One flat colour per picture, so a single pixel tells which picture was painted at a
        // place, and white means none was.
        const auto filled = [](QColor c, int w = 40, int h = 20) {
            QImage i(w, h, QImage::Format_RGB32);
            i.fill(c);
            return i;
        };
        ListDataSet rows(
            {QVariantMap{{"id", 1}, {"t", "prvi"}, {"slika", filled(Qt::green)}},
             QVariantMap{{"id", 2}, {"t", "drugi"}, {"slika", filled(Qt::blue, 20, 40)}}},
            {"id", "t", "slika"});
        Report r;
        QVERIFY2(
            r.loadFromData(page("<band type=\"page-header\" height=\"10\">"
                                "<image name=\"logo\" x=\"0\" y=\"0\" width=\"10\" height=\"10\"/>"
                                "</band>\n<band type=\"master-data\" dataset=\"M\" height=\"40\" "
                                "new-page=\"true\"><memo x=\"0\" y=\"0\" width=\"40\" "
                                "height=\"5\">[M.t]</memo>\n<image x=\"0\" y=\"10\" width=\"40\" "
                                "height=\"20\">[M.\"slika\"]</image></band>"),
                           "t.lrf"),
            qPrintable(r.errorText()));
        // The logo is set by name and repeats in the page header of both pages, while the picture
        // in the master band comes from the column of the row being printed.
        r.setDataSet("M", &rows);
        QVERIFY(r.setImage("logo", filled(Qt::red, 10, 10)));
        QVERIFY(!r.setImage("nema", filled(Qt::red)));
        QVERIFY2(r.prepare(), qPrintable(r.errorText()));
        QCOMPARE(r.pageCount(), 2);
        // Each page painted at 4 pixels a millimetre: the bands start at the
        // 10 mm margin, the master row's box 10 mm below its top.
        const auto pixel = [&](int pageIndex, double xMm, double yMm) {
            QImage paper(400, 400, QImage::Format_RGB32);
            paper.fill(Qt::white);
            QPainter p(&paper);
            // With this scale one painter unit is a millimetre, so the 100 mm page fills the 400
            // pixels and the coordinates below can be given in millimetres.
            p.scale(4, 4);
            r.prepared().paintPage(pageIndex, p);
            p.end();
            return paper.pixelColor(int(xMm * 4), int(yMm * 4));
        };
        // The box covers x 10 to 50 and y 30 to 50 on the page, with its middle at (30, 40). The
        // logo covers 10 to 20 both ways, so (15, 15) is its middle.
        const double boxTop = 10 + 10 + 10; // margin, page header, the image's y
        QCOMPARE(pixel(0, 15, 15), QColor(Qt::red));
        QCOMPARE(pixel(1, 15, 15), QColor(Qt::red));
        QCOMPARE(pixel(0, 10 + 20, boxTop + 10), QColor(Qt::green));
        QCOMPARE(pixel(0, 10 + 2, boxTop + 2), QColor(Qt::green)); // the whole box, 2:1
        // The tall picture of the second row keeps its shape: 10 mm wide in
        // the middle of the box, the box's sides left white.
        QCOMPARE(pixel(1, 10 + 20, boxTop + 10), QColor(Qt::blue));
        // At a height of 20 mm the 20 by 40 picture becomes 10 mm wide and covers x 25 to 35. The
        // samples at 12 and 48 lie well outside it, where a stretched picture would have painted
        // blue.
        QCOMPARE(pixel(1, 10 + 2, boxTop + 10), QColor(Qt::white));
        QCOMPARE(pixel(1, 10 + 38, boxTop + 10), QColor(Qt::white));
    }

    void imageErrors_data() {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("text") << "<image x=\"0\" y=\"0\" width=\"9\" height=\"5\">\nslika</image>"
                              << QStringList{"t.lrf", "red 4", "jedno polje"};
        QTest::newRow("two fields")
            << "<image x=\"0\" y=\"0\" width=\"9\" height=\"5\">\n[M.a][M.b]</image>"
            << QStringList{"t.lrf", "red 4", "jedno polje"};
        QTest::newRow("element inside")
            << "<image x=\"0\" y=\"0\" width=\"9\" height=\"5\">\n<memo/></image>"
            << QStringList{"t.lrf", "red 5", "bez elemenata"};
        QTest::newRow("unknown attribute")
            << "<image x=\"0\" y=\"0\" width=\"9\" height=\"5\" font-size=\"9\"/>"
            << QStringList{"t.lrf", "font-size"};
    }
    void imageErrors() {
        QFETCH(QString, image);
        QFETCH(QStringList, expected);
        Report r;
        QVERIFY(!r.loadFromData(
            page("<band type=\"page-header\" height=\"5\">\n" + image + "</band>"), "t.lrf"));
        for (const QString& part : expected)
            QVERIFY2(r.errorText().contains(part), qPrintable(r.errorText()));
    }

    void imageOfAnUnknownColumn() {
        ListDataSet rows(numbered("x", 1), {"id", "t"});
        Report r;
        // Loading succeeds, because which columns exist is known only from the data set attached
        // afterwards. The mistake shows up in prepare(), whose message must name both the column
        // and the image.
        QVERIFY(r.loadFromData(page("<band type=\"master-data\" dataset=\"M\" height=\"5\">"
                                    "<image name=\"grafikon\" x=\"0\" y=\"0\" width=\"9\" "
                                    "height=\"5\">[M.\"slika\"]</image></band>"),
                               "t.lrf"));
        r.setDataSet("M", &rows);
        QVERIFY(!r.prepare());
        for (const QString part : {"slika", "grafikon"})
            QVERIFY2(r.errorText().contains(part), qPrintable(r.errorText()));
    }

    void missingOrUnreadableTemplate() {
        QTemporaryDir dir;
        Report r;
        const QString missing = dir.filePath("nema.lrf");
        QVERIFY(!r.loadFromFile(missing));
        QVERIFY2(r.errorText().contains(missing) && r.errorText().contains("ne postoji"),
                 qPrintable(r.errorText()));
        // The path exists, so this goes past the check for a missing file and fails on reading
        // instead. The message must still name the path.
        QVERIFY(!r.loadFromFile(dir.path())); // a folder cannot be read as a template
        QVERIFY2(r.errorText().contains(dir.path()), qPrintable(r.errorText()));
        QFile f(dir.filePath("los.lrf"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<report>\n<page>\n<band type=\"master-data\" height=\"5\">\n<memo>\n</report>");
        // Closing writes out the buffered text, so the loader below reads the complete file.
        f.close();
        QVERIFY(!r.loadFromFile(f.fileName()));
        QVERIFY2(r.errorText().contains(f.fileName()) && r.errorText().contains("red 5"),
                 qPrintable(r.errorText()));
    }

    void unknownDataSetOrColumn_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // The memo's name, "total", is expected beside the wrong name, so that the place can be
        // found in the template. A column error names the data set too.
        QTest::newRow("column") << "[M.\"iznoss\"]" << QStringList{"iznoss", "M", "total"};
        QTest::newRow("dataset") << "[units.\"t\"]" << QStringList{"units", "total"};
        // Columns inside a function are checked like plain fields and do not quietly add up to
        // zero.
        QTest::newRow("sum of a column") << "[SUM(M.\"nema\")]" << QStringList{"nema"};
    }
    void unknownDataSetOrColumn() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        ListDataSet data(numbered("x", 2), {"id", "t"});
        Report r;
        const QString memo = QStringLiteral("<memo name=\"total\" x=\"0\" y=\"0\" width=\"80\" "
                                            "height=\"5\">%1</memo>")
                                 .arg(text.toHtmlEscaped());
        QVERIFY2(
            r.loadFromData(page(band("master-data", 5, "[M.\"t\"]", "dataset=\"M\"") +
                                "<band type=\"report-summary\" height=\"5\">" + memo + "</band>"),
                           "t.lrf"),
            qPrintable(r.errorText()));
        // Only M is attached, which is what makes "units" an unknown data set.
        r.setDataSet("M", &data);
        QVERIFY(!r.prepare());
        for (const QString& part : expected)
            QVERIFY2(r.errorText().contains(part), qPrintable(r.errorText()));
        // The faulty field stands in the summary, after two good master rows, and yet no pages may
        // remain from a failed prepare().
        QCOMPARE(r.pageCount(), 0);
    }

    void dataBandNeedsItsDataSet() {
        Report r;
        QVERIFY(r.loadFromData(page(band("master-data", 5, "x")), "t.lrf"));
        QVERIFY(!r.prepare()); // neither the band nor the report names a dataset
        ListDataSet data(numbered("red ", 2), {"id", "t"});
        r.setDataSet("rows", &data);
        // A data band without a dataset attribute takes its rows from the main data set: two rows,
        // so the fixed text appears twice. Both calls come after loading and work without loading
        // again.
        r.setMainDataSet("rows");
        QVERIFY2(r.prepare(), qPrintable(r.errorText()));
        QCOMPARE(pageTexts(r.prepared()).first(), QStringList({"x", "x"}));
        QVERIFY(r.loadFromData(page(band("master-data", 5, "x", "dataset=\"cheques\"")), "t.lrf"));
        // A band that names its own data set needs one registered under that name; the message
        // must give the missing name.
        QVERIFY(!r.prepare());
        QVERIFY2(r.errorText().contains("cheques"), qPrintable(r.errorText()));
    }

    void paperFromTheOptionsReplacesTheTemplates() {
        Report r;
        // A template without data bands needs no data set and still gives a page, which keeps this
        // test to paper sizes alone.
        QVERIFY(r.loadFromData(page(band("page-footer", 10, "dno"), 210, 297), "t.lrf"));
        QCOMPARE(r.templatePageCount(), 1);
        QCOMPARE(r.templatePageSize(0).size(QPageSize::Millimeter), QSizeF(210, 297));
        r.setPageSize(QPageSize(QPageSize::A5));
        QCOMPARE(r.templatePageSize(0).id(), QPageSize::A5);
        QVERIFY(r.prepare());
        QCOMPARE(r.prepared().pageLayout(0).pageSize().id(), QPageSize::A5);
        // The page footer sits at the bottom of the A5 page.
        auto d = fixtures::record(r.prepared(), 0);
        // A5 is 210 mm high, so with the 10 mm margin the footer band lies between 190 and 200. A
        // footer still placed for the template's 297 mm would be far below that.
        QVERIFY(d->find("dno")->pos.y() > 190 && d->find("dno")->pos.y() < 200);
        // A default-constructed, invalid size takes the choice back, and the next prepare() uses
        // the template's paper again.
        r.setPageSize(QPageSize());
        QVERIFY(r.prepare());
        QCOMPARE(r.prepared().pageLayout(0).fullRect(QPageLayout::Millimeter).size(),
                 QSizeF(210, 297));
    }

    void fontsFallBackAndMap() {
        const QByteArray xml = page("<band type=\"page-header\" height=\"10\">"
                                    "<memo x=\"0\" y=\"0\" width=\"80\" height=\"5\" "
                                    "font-family=\"Nepostojeci Font XYZ\">Čekovi</memo></band>");
        Report r;
        QVERIFY(r.loadFromData(xml, "t.lrf"));
        QVERIFY(r.prepare());
        // Recorded before the substitution and kept for the last check below: 8 pt is 8 * 25.4 /
        // 72, about 2.82 mm, in the page's units.
        auto d = fixtures::record(r.prepared(), 0);
        QCOMPARE(d->textList(), QStringList({"Čekovi"}));
        // The family asked for does not exist, so the font used must have been replaced by one
        // that is installed.
        QVERIFY(QFontDatabase::hasFamily(d->texts[0].font.family()));
        setFontSubstitute("Nepostojeci Font XYZ", "DejaVu Sans Mono");
        QVERIFY(r.prepare());
        // The substitution is not tied to this report, so it is taken back with an empty name
        // before other tests run. The page recorded next still has the mapped font, because it was
        // chosen during prepare().
        setFontSubstitute("Nepostojeci Font XYZ", QString());
        QCOMPARE(fixtures::record(r.prepared(), 0)->texts[0].font.family(),
                 QStringLiteral("DejaVu Sans Mono"));
        // 8 pt on paper whatever the device: the painter scales the reference font.
        QVERIFY(qAbs(d->texts[0].pixelSize - 8 * 25.4 / 72) < 0.01);
    }
};

// The test class is defined in this source file and not in a header, so the moc output for its
// Q_OBJECT has to be included at the end, after the class.
TALIRO_TEST(ReportEngineTest)
#include "tst_engine.moc"
