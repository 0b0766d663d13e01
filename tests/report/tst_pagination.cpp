// Laid bands placed on pages alone, without data: rows that do not fit go
// to the next page between the page header and footer, a band taller than
// a page is cut between its lines, headers keep with their rows and repeat,
// master rows start pages and page-number groups; and, through the report,
// totals that run on over page breaks.

#include "LocaleGuard.h"
#include "Pagination.h"
#include "PreparedData.h"
#include "ReportFixtures.h"
#include "TestMain.h"

#include <QRegularExpression>
#include <QTest>

using namespace report;

namespace {

// 100 x 100 mm pages with 10 mm margins; the page header and footer (10 mm
// each, when the template has them) come from the template through the
// band layout, the data bands are laid by hand.
struct Fixture : PageBands, MemoTexts {
    Template t;
    PreparedData out;
    BandLayout layout{out};
    Paginator pages{out, *this};
    int pageHeaders = 0, pageFooters = 0;

    explicit Fixture(const QString& bands) {
        QString error;
        std::optional<Template> read = readTemplate(fixtures::page(bands), "t.lrf", &error);
        if (!read)
            qFatal("%s", qPrintable(error));
        t = std::move(*read);
        layout.addStyles(t);
        pages.start(t.pages[0], QPageSize());
        pages.newPage();
    }
    const Band* band(BandType type) const { return t.pages[0].band(type); }

    LaidBand pageBand(const Band& b) override {
        ++(b.type == BandType::PageHeader ? pageHeaders : pageFooters);
        return layout.layout(b, *this);
    }
    QString text(const Object& o) override {
        QString s;
        for (const Segment& seg : o.segments)
            s += seg.kind == Segment::Page         ? QString(QChar(kPageMarker))
                 : seg.kind == Segment::TotalPages ? QString(QChar(kTotalMarker))
                                                   : seg.text;
        return s;
    }

    // Texts of page p with the top of their line (mm from the page's top).
    QStringList texts(int p) const {
        QStringList list;
        const PreparedPage& page = out.pages[p];
        for (const TextItem& t : page.texts)
            list.append(page.text.mid(t.offset, t.length));
        return list;
    }
    float y(int p, const QString& text) const {
        const PreparedPage& page = out.pages[p];
        for (const TextItem& t : page.texts)
            if (page.text.mid(t.offset, t.length) == text)
                return t.y;
        return -1;
    }
};

// A band of `lines` text lines of `lineHeight` mm ("<name>1", "<name>2"...),
// each text at the top of its line, framed by one rectangle.
LaidBand laid(BandType type, const QString& name, int lines = 1, qreal lineHeight = 10,
              const Band* band = nullptr) {
    LaidBand b;
    b.type = type;
    b.band = band;
    b.height = lines * lineHeight;
    for (int i = 0; i < lines; ++i) {
        const float top = float(i * lineHeight);
        b.texts.append(LaidText{0, top, top, float(top + lineHeight),
                                lines == 1 ? name : name + QString::number(i + 1), 0});
    }
    b.rects.append(LaidRect{0, 0, 50, float(b.height), 0, -1});
    return b;
}

const QString kPageBands = "<band type=\"page-header\" height=\"10\"><memo width=\"80\" "
                           "height=\"5\" padding=\"0 0\">zaglavlje</memo></band>"
                           "<band type=\"page-footer\" height=\"10\"><memo width=\"80\" "
                           "height=\"5\" padding=\"0 0\">[PAGE#]/[TOTALPAGES]</memo></band>";

} // namespace

class PaginationTest : public QObject {
    Q_OBJECT
private slots:
    void bandsThatDoNotFitGoToTheNextPage_data() {
        QTest::addColumn<bool>("pageBands");
        QTest::addColumn<qreal>("rowHeight");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("rowsPerPage");
        // 80 mm between the margins; 60 mm with the page header and footer.
        QTest::newRow("one page, full") << false << 10.0 << 8 << QList<int>{8};
        QTest::newRow("one row more") << false << 10.0 << 9 << QList<int>{8, 1};
        QTest::newRow("header and footer") << true << 10.0 << 13 << QList<int>{6, 6, 1};
        QTest::newRow("rows that leave a gap") << true << 25.0 << 5 << QList<int>{2, 2, 1};
        QTest::newRow("no rows") << true << 10.0 << 0 << QList<int>{0};
    }
    void bandsThatDoNotFitGoToTheNextPage() {
        QFETCH(bool, pageBands);
        QFETCH(qreal, rowHeight);
        QFETCH(int, rows);
        QFETCH(QList<int>, rowsPerPage);
        Fixture f(pageBands ? kPageBands : QString());
        for (int i = 1; i <= rows; ++i)
            f.pages.place(
                laid(BandType::MasterData, QStringLiteral("red %1").arg(i), 1, rowHeight));
        f.pages.finish();
        f.pages.resolvePageNumbers(f.layout);
        QCOMPARE(f.pages.pageCount(), rowsPerPage.size());
        const float firstTop = pageBands ? 20 : 10;
        int next = 1;
        for (int p = 0; p < f.pages.pageCount(); ++p) {
            const QStringList texts = f.texts(p);
            const QStringList rowTexts = texts.filter("red ");
            QCOMPARE(rowTexts.size(), rowsPerPage[p]);
            for (int i = 0; i < rowTexts.size(); ++i) {
                QCOMPARE(rowTexts[i], QStringLiteral("red %1").arg(next++));
                QCOMPARE(f.y(p, rowTexts[i]), float(firstTop + i * rowHeight));
                // above the footer and the bottom margin
                QVERIFY(f.y(p, rowTexts[i]) + rowHeight <= (pageBands ? 80 : 90) + 0.01);
            }
            if (pageBands) {
                QCOMPARE(texts.first(), QStringLiteral("zaglavlje"));
                const QString footer = QStringLiteral("%1/%2").arg(p + 1).arg(rowsPerPage.size());
                QVERIFY2(texts.contains(footer), qPrintable(texts.join('|')));
                QVERIFY(f.y(p, footer) > 80); // in the last 10 mm above the margin
            }
        }
        QCOMPARE(next, rows + 1);
        // Each page's header and footer laid once, for that page.
        QCOMPARE(f.pageHeaders, pageBands ? rowsPerPage.size() : 0);
        QCOMPARE(f.pageFooters, pageBands ? rowsPerPage.size() : 0);
    }

    void bandTallerThanAPageIsCutBetweenItsLines() {
        Fixture f(kPageBands);
        f.pages.place(laid(BandType::MasterData, "prvi"));
        // 21 lines of 7 mm: the 50 mm left on the first page hold 7 lines,
        // the 60 mm of the next 8, the last page the 6 left.
        f.pages.place(laid(BandType::MasterData, "linija", 21, 7));
        f.pages.finish();
        QCOMPARE(f.pages.pageCount(), 3);
        const QList<int> linesPerPage{7, 8, 6};
        int line = 1;
        for (int p = 0; p < 3; ++p) {
            const QStringList lines = f.texts(p).filter("linija");
            QCOMPARE(lines.size(), linesPerPage[p]);
            for (const QString& l : lines)
                QCOMPARE(l, QStringLiteral("linija%1").arg(line++));
            // The next page goes on at its top, below the page header.
            if (p > 0)
                QCOMPARE(f.y(p, lines.first()), 20.f);
            // The frame is cut with the band: one piece on each page.
            const QList<RectItem>& rects = f.out.pages[p].rects;
            QVERIFY(!rects.isEmpty());
            QCOMPARE(rects.last().h, float(lines.size() * 7));
        }
        QCOMPARE(line, 22);
    }

    void headerKeepsWithTheBandAfterIt() {
        Fixture f("<band type=\"master-header\" height=\"10\"/>");
        const Band* header = f.band(BandType::MasterHeader);
        QVERIFY(header->keepWithNext);
        for (int i = 1; i <= 7; ++i)
            f.pages.place(laid(BandType::MasterData, QStringLiteral("red %1").arg(i)));
        // 10 mm left: the header would fit, the row after it would not.
        f.pages.place(laid(BandType::MasterHeader, "zaglavlje", 1, 10, header));
        QCOMPARE(f.pages.pageCount(), 1); // it waits for the next band
        f.pages.place(laid(BandType::MasterData, "red 8"));
        f.pages.finish();
        QCOMPARE(f.texts(0).size(), 7);
        QCOMPARE(f.texts(1), QStringList({"zaglavlje", "red 8"}));
        QCOMPARE(f.y(1, "zaglavlje"), 10.f);
    }

    void repeatedHeadersOpenEveryPageUntilTheirFooter() {
        Fixture f(kPageBands + "<band type=\"master-header\" height=\"10\" repeat=\"true\"/>"
                               "<band type=\"detail-header\" height=\"10\" repeat=\"true\"/>"
                               "<band type=\"master-data\" dataset=\"M\" height=\"10\"/>"
                               "<band type=\"detail-data\" dataset=\"D\" height=\"10\"/>");
        const Band* master = f.band(BandType::MasterHeader);
        const Band* detail = f.band(BandType::DetailHeader);
        f.pages.place(laid(BandType::MasterHeader, "kolone", 1, 10, master));
        f.pages.place(laid(BandType::MasterData, "m1"));
        f.pages.place(laid(BandType::DetailHeader, "stavke", 1, 10, detail));
        for (int i = 1; i <= 6; ++i)
            f.pages.place(laid(BandType::DetailData, QStringLiteral("d%1").arg(i)));
        f.pages.place(laid(BandType::MasterData, "m2")); // ends the detail header
        for (int i = 7; i <= 10; ++i)
            f.pages.place(laid(BandType::DetailData, QStringLiteral("d%1").arg(i)));
        f.pages.place(laid(BandType::MasterFooter, "kraj")); // ends the master header
        f.pages.place(laid(BandType::ReportSummary, "ukupno", 4));
        f.pages.finish();
        f.pages.resolvePageNumbers(f.layout);
        QCOMPARE(f.pages.pageCount(), 4);
        // Page 2 opens with both headers; after the second master row page
        // 3 opens with the master header only, after the master footer page
        // 4 with neither.
        QCOMPARE(f.texts(0),
                 QStringList({"zaglavlje", "kolone", "m1", "stavke", "d1", "d2", "d3", "1/4"}));
        QCOMPARE(f.texts(1),
                 QStringList({"zaglavlje", "kolone", "stavke", "d4", "d5", "d6", "m2", "2/4"}));
        QCOMPARE(f.texts(2),
                 QStringList({"zaglavlje", "kolone", "d7", "d8", "d9", "d10", "kraj", "3/4"}));
        QCOMPARE(f.texts(3),
                 QStringList({"zaglavlje", "ukupno1", "ukupno2", "ukupno3", "ukupno4", "4/4"}));
    }

    void masterRowsStartPagesAndPageNumbers() {
        Fixture f(kPageBands);
        f.pages.breakBeforeRow(); // nothing on the page yet: no new page
        f.pages.place(laid(BandType::MasterData, "m1"));
        f.pages.breakBeforeRow();
        f.pages.place(laid(BandType::MasterData, "m2"));
        for (int i = 1; i <= 6; ++i)
            f.pages.place(laid(BandType::DetailData, QStringLiteral("d%1").arg(i)));
        f.pages.startPageNumbers();
        f.pages.place(laid(BandType::MasterData, "m3"));
        f.pages.finish();
        f.pages.resolvePageNumbers(f.layout);
        QCOMPARE(f.pages.pageCount(), 4);
        const QStringList footers{"1/3", "2/3", "3/3", "1/1"};
        const QStringList firstRows{"m1", "m2", "d6", "m3"};
        for (int p = 0; p < 4; ++p) {
            QCOMPARE(f.texts(p).value(1), firstRows[p]);
            QCOMPARE(f.texts(p).last(), footers[p]);
        }
    }

    void pageNumbersOfAPageThatStartsItsGroup() {
        // A group that starts on a page with no row yet keeps that page.
        Fixture f(kPageBands);
        f.pages.startPageNumbers();
        f.pages.place(laid(BandType::MasterData, "m1"));
        f.pages.startPageNumbers();
        f.pages.place(laid(BandType::MasterData, "m2"));
        f.pages.finish();
        f.pages.resolvePageNumbers(f.layout);
        QCOMPARE(f.pages.pageCount(), 2);
        QCOMPARE(f.texts(0).last(), QStringLiteral("1/1"));
        QCOMPARE(f.texts(1).last(), QStringLiteral("1/1"));
    }

    void keepTogether_data() {
        QTest::addColumn<bool>("rowsBefore"); // else a 40 mm title: no row yet
        QTest::addColumn<int>("before");      // mm of the page used
        QTest::addColumn<int>("groupRows");   // of 10 mm
        QTest::addColumn<int>("pageOfGroup");
        // 60 mm between the page header and footer.
        QTest::newRow("fits here") << true << 20 << 4 << 0;
        QTest::newRow("fits on an empty page") << true << 40 << 4 << 1;
        QTest::newRow("taller than a page: stays") << true << 40 << 7 << 0;
        QTest::newRow("never before the first row") << false << 40 << 4 << 0;
    }
    void keepTogether() {
        QFETCH(bool, rowsBefore);
        QFETCH(int, before);
        QFETCH(int, groupRows);
        QFETCH(int, pageOfGroup);
        Fixture f(kPageBands);
        if (rowsBefore)
            f.pages.place(laid(BandType::MasterData, "red", before / 10));
        else
            f.pages.place(laid(BandType::ReportTitle, "naslov", 1, before));
        f.pages.keepTogether(groupRows * 10);
        for (int i = 1; i <= groupRows; ++i)
            f.pages.place(laid(BandType::DetailData, QStringLiteral("g%1").arg(i)));
        f.pages.finish();
        int first = -1;
        for (int p = f.pages.pageCount() - 1; p >= 0; --p)
            if (f.texts(p).contains("g1"))
                first = p;
        QCOMPARE(first, pageOfGroup);
        // Split only where it could not be kept together.
        const bool whole = f.texts(first).filter(QRegularExpression("^g\\d+$")).size() == groupRows;
        QCOMPARE(whole, groupRows * 10 <= 60 - (first == 0 ? before : 0));
    }

    // Through the report: a master row whose detail rows run over three
    // pages totals all of them in its detail footer, the summary every row.
    void totalsRunOnOverPages() {
        const LocaleGuard c{QLocale(QLocale::C)};
        QList<QVariantMap> masters{{{"id", 1}, {"t", "m1"}}, {{"id", 2}, {"t", "m2"}}};
        QList<QVariantMap> details;
        for (int i = 1; i <= 14; ++i)
            details.append({{"id_m", 1}, {"t", QStringLiteral("d%1").arg(i)}, {"iznos", 0.10}});
        details.append({{"id_m", 2}, {"t", "d15"}, {"iznos", 49999.99}});
        ListDataSet m(masters);
        ListDataSet d(details, {"id_m", "t", "iznos"});
        d.setMasterLink(&m, "id", "id_m");
        const auto band = [](const QString& type, const QString& text, const QString& extra) {
            return QStringLiteral("<band type=\"%1\" height=\"10\" %3><memo width=\"80\" "
                                  "height=\"5\">%2</memo></band>")
                .arg(type, text.toHtmlEscaped(), extra);
        };
        Report r;
        QVERIFY2(r.loadFromData(
                     fixtures::page(
                         band("master-data", "[M.\"t\"]", "dataset=\"M\"") +
                         band("detail-data", "[D.\"t\"]", "dataset=\"D\"") +
                         band("detail-footer", "[SUM(D.\"iznos\") | #,##0.00] [COUNT(D)]", "") +
                         band("report-summary", "R [SUM(D.\"iznos\") | #,##0.00] [COUNT(D)]", "") +
                         band("page-footer", "[PAGE#]/[TOTALPAGES]", "")),
                     "t.lrf"),
                 qPrintable(r.errorText()));
        r.setDataSet("M", &m);
        r.setDataSet("D", &d);
        QVERIFY2(r.prepare(), qPrintable(r.errorText()));
        const QList<QStringList> pages = fixtures::pageTexts(r.prepared());
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pages[0].first(), QStringLiteral("m1"));
        QCOMPARE(pages[2], QStringList({"d14", "1.40 14", "m2", "d15", "49,999.99 1",
                                        "R 50,001.39 15", "3/3"}));
    }
};

TALIRO_TEST(PaginationTest)
#include "tst_pagination.moc"
