// The printed documents of the specification register on a small register
// (DocumentDb): their rows, totals, texts and warnings, the datasets over the
// documents' queries, and printing through a private print server.
//
// Each document's text is saved from the preview as a PDF, read back with
// pdftotext and compared with tests/specs/golden/<template>.txt. With
// TALIRO_UPDATE_GOLDEN=1 set, the golden texts are written instead.

#include "Clock.h"
#include "Database.h"
#include "DbError.h"
#include "DocumentDb.h"
#include "DocumentFixture.h"
#include "FakeInteraction.h"
#include "FixedClock.h"
#include "Golden.h"
#include "GuiFixture.h"
#include "PgServer.h"
#include "SystemPrinters.h"
#include "Query.h"
#include "QueryDataSet.h"
#include "Report.h"
#include "SpecDocuments.h"
#include "SpecDocumentsStore.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>

using docfixture::money;
using docfixture::Shown;
using report::DocumentOutcome;

namespace {

// The three documents, as the register's menu starts them.
enum class Doc { Specification, Summary, SpecRecap };

} // namespace

Q_DECLARE_METATYPE(Doc)

// The database, the documents' store and the seams of one test class.
class DocumentBench : public docfixture::DocumentSeams {
public:
    explicit DocumentBench(bool server = false) : DocumentSeams(QDate(2025, 3, 15), server) {}

    SpecDocumentsStore store{database};
    report::Report mainReport;

    SpecSelection specs(const QList<int>& ids) const {
        SpecSelection s;
        s.ids = ids;
        s.filter.firm = data.alfa;
        s.filter.from = DocumentDb::yearFrom();
        s.filter.to = DocumentDb::yearTo();
        return s;
    }

    DocumentOutcome run(Doc doc, const SpecSelection& s,
                        const report::ReportPrinter& printer = {}) {
        switch (doc) {
        case Doc::Specification:
            return specs::printSpecifications(context, store, mainReport, s, printer);
        case Doc::Summary:
            return specs::printSummarySpecification(context, store, s, printer);
        case Doc::SpecRecap:
            return specs::printSpecificationRecapitulation(context, store, s, printer);
        }
        return DocumentOutcome::Failed;
    }
};

// ---------------------------------------------------------------------------
// The rows the store hands to the documents, and the datasets over its
// statements.
class TstQueryDataSet : public QObject {
    Q_OBJECT

    std::unique_ptr<DocumentBench> b_;

    static QList<int> rowsPerMaster(report::DataSet& master, report::DataSet& detail) {
        QList<int> counts;
        for (master.first(); !master.eof(); master.next()) {
            detail.first();
            int n = 0;
            for (; !detail.eof(); detail.next())
                ++n;
            counts << n;
        }
        return counts;
    }

    // A dataset of the rows, over a statement of the store.
    static report::QueryDataSet& dataSet(const report::DocumentRows& rows, const QString& name) {
        auto* set = dynamic_cast<report::QueryDataSet*>(rows.find(name));
        if (!set)
            qFatal("no dataset %s", qPrintable(name));
        return *set;
    }

private slots:
    void initTestCase() { b_ = std::make_unique<DocumentBench>(); }
    void cleanupTestCase() { b_.reset(); }
    void cleanup() { QVERIFY(!TestDb::statementRunning(b_->database)); }

    // The detail's :id is the master's id: each specification brings its own
    // cheques, read once for it, in their types.
    void detailReadPerMasterRow() {
        const report::DocumentRows rows =
            b_->store.specifications(b_->specs({b_->data.s1, b_->data.s2, b_->data.s3}));
        QCOMPARE(rows.names(), (QStringList{"specifications", "cheques"}));
        report::QueryDataSet& specs = dataSet(rows, "specifications");
        report::QueryDataSet& cheques = dataSet(rows, "cheques");
        // The engine asks for the columns before any row is read.
        QVERIFY(cheques.hasColumn("OZNAKA"));
        QVERIFY(cheques.hasColumn("iznos"));
        QVERIFY(!cheques.hasColumn("nema"));
        QCOMPARE(cheques.statementsRun(), 0);
        // The specifications are read when the store hands them out.
        QVERIFY(specs.isRead());
        QVERIFY(!TestDb::statementRunning(b_->database));
        QCOMPARE(specs.rowCount(), 3);

        QCOMPARE(rowsPerMaster(specs, cheques), (QList<int>{2, 30, 0}));
        QCOMPARE(cheques.statementsRun(), 3);
        QVERIFY(!TestDb::statementRunning(b_->database));
        // Prepared again (after the preview): the same rows, no statement.
        QCOMPARE(rowsPerMaster(specs, cheques), (QList<int>{2, 30, 0}));
        QCOMPARE(cheques.statementsRun(), 3);
        QCOMPARE(specs.statementsRun(), 1);

        specs.first();
        QCOMPARE(specs.value("firma"), QVariant(QStringLiteral("Alfa d.o.o.")));
        QCOMPARE(specs.value("DATUM"), QVariant(QDate(2025, 2, 10)));
        QCOMPARE(specs.value("pm_banka"), QVariant(QStringLiteral("Poštanska štedionica")));
        cheques.first();
        QCOMPARE(cheques.value("iznos"), QVariant(12345.67));
        QCOMPARE(cheques.value("oznaka"), QVariant(QStringLiteral("C1")));
        QCOMPARE(cheques.value("d_dospeca"), QVariant(QDate(2025, 2, 4)));
        QCOMPARE(cheques.value("id_spec"), QVariant(b_->data.s1));
        QVERIFY(cheques.value("nema").isNull());
        cheques.next();
        cheques.next();
        QVERIFY(cheques.eof());
        QVERIFY(cheques.value("iznos").isNull());
    }

    // Each document's cheques follow its own specifications, whatever value
    // the document before it left in the statement.
    void eachDocumentReadsItsOwnCheques() {
        {
            const report::DocumentRows before =
                b_->store.specifications(b_->specs({b_->data.s1, b_->data.s3}));
            QCOMPARE(rowsPerMaster(*before.find("specifications"), *before.find("cheques")),
                     (QList<int>{2, 0}));
        }
        const report::DocumentRows rows = b_->store.specifications(b_->specs({b_->data.s2}));
        QCOMPARE(rowsPerMaster(*rows.find("specifications"), *rows.find("cheques")),
                 (QList<int>{30}));
    }

    // A parameter bound by the caller keeps its value; only the others come
    // from the master.
    void ownParametersAreKept() {
        const report::DocumentRows rows =
            b_->store.specifications(b_->specs({b_->data.s1, b_->data.s2, b_->data.s3}));
        Query statement(b_->database);
        statement.add("select * from cekovi where id_spec=:id and id_radnje=:unit");
        statement.bindInt("unit", b_->data.liman);
        report::QueryDataSet cheques(statement);
        cheques.setMaster(rows.find("specifications"));
        QCOMPARE(rowsPerMaster(*rows.find("specifications"), cheques), (QList<int>{1, 10, 0}));
    }

    // A master without the column, or with an empty value, gives no rows and
    // runs nothing.
    void masterWithoutTheValue_data() {
        QTest::addColumn<QString>("masterStatement");
        QTest::newRow("no such column") << "select 1 as broj";
        QTest::newRow("empty value") << "select null as id";
    }
    void masterWithoutTheValue() {
        QFETCH(QString, masterStatement);
        const report::DocumentRows rows = b_->store.specifications(b_->specs({b_->data.s1}));
        report::QueryDataSet& cheques = dataSet(rows, "cheques");
        Query statement(b_->database);
        statement.add(masterStatement);
        report::QueryDataSet master(statement);
        master.open();
        cheques.setMaster(&master);
        QCOMPARE(rowsPerMaster(master, cheques), (QList<int>{0}));
        QCOMPARE(cheques.statementsRun(), 0);
    }

    // Rows read are kept: a change made afterwards by another program does
    // not change what prints after the preview.
    void rowsReadAreKept() {
        DocumentBench b;
        const report::DocumentRows rows = b.store.specifications(b.specs({b.data.s1}));
        report::QueryDataSet& specs = dataSet(rows, "specifications");
        b.database.endIdleTransaction();
        b.data.db.exec(QStringLiteral("UPDATE specifikacije SET br=99 WHERE id=%1").arg(b.data.s1));
        specs.first();
        QCOMPARE(specs.value("br"), QVariant(1));
        QCOMPARE(specs.statementsRun(), 1);
    }

    // A specification's cheques in the order of entry on both engines, also
    // after one was taken out and put back (a server would give it last).
    void chequesInTheOrderOfEntry_data() { addEngineRows(); }
    void chequesInTheOrderOfEntry() {
        FETCH_ENGINE(server);
        DocumentDb d(server);
        d.db.exec("UPDATE cekovi SET id_spec=0 WHERE ser_br='AA1001'");
        d.db.exec(QStringLiteral("UPDATE cekovi SET id_spec=%1 WHERE ser_br='AA1001'").arg(d.s1));
        Database db;
        d.db.open(db);
        SpecDocumentsStore store(db);
        SpecSelection s;
        s.ids = {d.s1};
        s.filter.firm = d.alfa;
        s.filter.from = DocumentDb::yearFrom();
        s.filter.to = DocumentDb::yearTo();
        const report::DocumentRows rows = store.specifications(s);
        report::DataSet& specs = *rows.find("specifications");
        report::DataSet& cheques = *rows.find("cheques");
        specs.first();
        QVERIFY(!specs.eof());
        QStringList serials;
        for (cheques.first(); !cheques.eof(); cheques.next())
            serials << cheques.value("ser_br").toString();
        QCOMPARE(serials, (QStringList{"AA1001", "AA1002"}));
    }

    // The recapitulation's grouping: a unit once, its count and total of the
    // selected specifications' cheques only; cheques without a unit a row of
    // their own.
    void unitsOfSpecifications_data() { addEngineRows(); }
    void unitsOfSpecifications() {
        FETCH_ENGINE(server);
        const DocumentDb d(server);
        Database db;
        d.db.open(db);
        SpecDocumentsStore store(db);
        const report::DocumentRows rows = store.unitsOfSpecifications({d.s2, d.s1});
        report::QueryDataSet& units = dataSet(rows, "units");
        struct Unit {
            int id;
            QString name, mark;
        };
        const QList<Unit> expected{{-1, "", ""},
                                   {d.centar, "Prodavnica Centar", "C1"},
                                   {d.liman, "Prodavnica Liman", "L2"}};
        QCOMPARE(units.rowCount(), expected.size());
        units.first();
        for (const Unit& u : expected) {
            const QString where =
                QStringLiteral("id_spec in (%1,%2) and id_radnje=%3").arg(d.s1).arg(d.s2).arg(u.id);
            QCOMPARE(units.value("id_radnje").toInt(), u.id);
            QCOMPARE(units.value("jedinica").toString(), u.name);
            QCOMPARE(units.value("oznaka").toString(), u.mark);
            QCOMPARE(units.value("kol").toInt(),
                     d.db.scalar("SELECT count(*) FROM cekovi WHERE " + where).toInt());
            QCOMPARE(units.value("vrednost").toDouble(),
                     d.sum("SELECT coalesce(sum(iznos),0) FROM cekovi WHERE " + where));
            units.next();
        }
        QVERIFY(units.eof());
    }
};

// ---------------------------------------------------------------------------
// The documents, previewed and saved as PDF.
class TstSpecDocuments : public QObject {
    Q_OBJECT

    std::unique_ptr<DocumentBench> b_;
    std::unique_ptr<DocumentBench> server_; // the same register on the server
    QTemporaryDir out_;
    int saved_ = 0;

    // The register on the file or on the server (made at the first use).
    DocumentBench& bench(bool server) {
        if (!server)
            return *b_;
        if (!server_)
            server_ = std::make_unique<DocumentBench>(true);
        return *server_;
    }

    // Runs a document and closes its preview after saving its pages.
    Shown show(Doc doc, const SpecSelection& s,
               DocumentOutcome expected = DocumentOutcome::Closed) {
        return show(*b_, doc, s, expected);
    }
    Shown show(DocumentBench& b, Doc doc, const SpecSelection& s,
               DocumentOutcome expected = DocumentOutcome::Closed) {
        const QString pdf = QDir(out_.path()).filePath(QStringLiteral("doc%1.pdf").arg(++saved_));
        return docfixture::show(
            b, pdf, [&] { return b.run(doc, s); }, expected);
    }

private slots:
    void initTestCase() {
        guifixture::quietRunLog(true);
        b_ = std::make_unique<DocumentBench>();
        QVERIFY(b_->templatesCopied);
        QVERIFY(out_.isValid());
    }
    void cleanupTestCase() {
        b_.reset();
        server_.reset();
        guifixture::quietRunLog(false);
    }
    void init() {
        QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
        b_->ui.reset();
        if (server_)
            server_->ui.reset();
    }
    void cleanup() {
        QLocale::setDefault(QLocale::c());
        for (DocumentBench* b : {b_.get(), server_.get()}) {
            if (!b)
                continue;
            QVERIFY2(b->ui.unexpected.isEmpty(), qPrintable(b->ui.unexpected.join("; ")));
            QVERIFY(!TestDb::statementRunning(b->database));
        }
        QVERIFY(!QApplication::overrideCursor());
    }

    // Three specifications of 2, 30 and 0 cheques: each starts a page and
    // counts its own pages; the one of 30 runs over two.
    void specificationPages_data() { addEngineRows(); }
    void specificationPages() {
        FETCH_ENGINE(server);
        DocumentBench& b = bench(server);
        const DocumentDb& d = b.data;
        const Shown shown =
            show(b, Doc::Specification, b.specs({d.s1, d.s2, d.s3}), DocumentOutcome::Closed);
        QVERIFY(shown.opened);
        QCOMPARE(shown.pageNumber, QStringLiteral("1-4"));
        QCOMPARE(shown.copies, 1);
        QCOMPARE(shown.pages, 4);
        QCOMPARE(docfixture::numbersShown(shown.text, QStringLiteral("Strana (\\d+) od 2")),
                 (QList<int>{1, 2}));
        QCOMPARE(shown.text.count(QStringLiteral("Strana 1 od 1")), 2);
        // Every cheque once, the numbers of the list running on over the
        // page break.
        QCOMPARE(docfixture::numbersShown(shown.text, QStringLiteral("(?:^|\\n)(\\d+)\\.(?=\\s)"))
                     .size(),
                 32);
        QVERIFY(shown.text.contains(QStringLiteral("\n30. ")));
        QCOMPARE(b.ui.saveQuestions.size(), 1);
        QVERIFY(b.ui.saveQuestions.first().contains("Specifikacija čekova 2025-03-15.pdf"));
    }

    // The totals printed are the sums of the database.
    void totalsAreTheDatabasesSums_data() { addEngineRows(); }
    void totalsAreTheDatabasesSums() {
        FETCH_ENGINE(server);
        DocumentBench& b = bench(server);
        const DocumentDb& d = b.data;
        const QList<int> ids{d.s1, d.s2, d.s3};
        const Shown spec = show(b, Doc::Specification, b.specs(ids));
        QStringList totals;
        const QRegularExpression total(QStringLiteral("UKUPNO:\\s*([\\d.,]+)"));
        for (auto it = total.globalMatch(spec.text); it.hasNext();)
            totals << it.next().captured(1);
        QCOMPARE(totals, (QStringList{money(d.chequesOf(d.s1)), money(d.chequesOf(d.s2)),
                                      money(d.chequesOf(d.s3))}));
        for (const int id : ids)
            QVERIFY(spec.text.contains(
                QStringLiteral("Ukupan iznos specifikacije: %1 RSD")
                    .arg(
                        money(d.sum(QStringLiteral("SELECT vrednost FROM specifikacije WHERE id=%1")
                                        .arg(id))))));

        SpecSelection summary = b.specs(ids);
        summary.filter.receiving = d.postanska;
        const Shown zbirna = show(b, Doc::Summary, summary);
        const QString in = QStringLiteral("(%1,%2,%3)").arg(d.s1).arg(d.s2).arg(d.s3);
        const QString expected =
            QStringLiteral("UKUPNO: %1 %2")
                .arg(d.db.scalar("SELECT count(*) FROM cekovi WHERE id_spec in " + in).toInt())
                .arg(money(d.sum(
                    "SELECT coalesce(sum(vrednost),0) FROM specifikacije WHERE id in " + in)));
        QVERIFY2(zbirna.text.simplified().contains(expected), qPrintable(zbirna.text));

        const Shown recap = show(b, Doc::SpecRecap, b.specs(ids));
        const QString recapTotal =
            QStringLiteral("UKUPNO: %1 %2")
                .arg(d.db.scalar("SELECT count(*) FROM cekovi WHERE id_spec in " + in).toInt())
                .arg(money(
                    d.sum("SELECT coalesce(sum(iznos),0) FROM cekovi WHERE id_spec in " + in)));
        QVERIFY2(recap.text.simplified().contains(recapTotal), qPrintable(recap.text));
    }

    // A selected row outside the register's filters or dates is left out of
    // the specification and the summary; the recapitulation by unit takes
    // only the selection.
    void rowsOutsideTheFilters_data() {
        QTest::addColumn<bool>("server");
        QTest::addColumn<Doc>("doc");
        QTest::addColumn<QString>("selected"); // letters of the fixture's specifications
        QTest::addColumn<QString>("filter");   // "drawee", "receiving" or ""
        QTest::addColumn<QList<int>>("numbers");
        for (bool server : kEngines) {
            engineRow("specification: other year, other firm", server)
                << Doc::Specification << "1526"
                << "" << QList<int>{1, 2};
            engineRow("specification: other drawee", server) << Doc::Specification << "123"
                                                             << "drawee" << QList<int>{2};
            engineRow("summary: other receiving bank, year, firm", server)
                << Doc::Summary << "14563"
                << "receiving" << QList<int>{1, 3};
            engineRow("summary: other drawee", server) << Doc::Summary << "12"
                                                       << "drawee" << QList<int>{2};
        }
    }
    void rowsOutsideTheFilters() {
        FETCH_ENGINE(server);
        DocumentBench& b = bench(server);
        QFETCH(Doc, doc);
        QFETCH(QString, selected);
        QFETCH(QString, filter);
        QFETCH(QList<int>, numbers);
        const DocumentDb& d = b.data;
        const QList<int> all{d.s1, d.s2, d.s3, d.s4, d.s5, d.s6};
        QList<int> ids;
        for (const QChar c : selected)
            ids << all.at(c.digitValue() - 1);
        SpecSelection s = b.specs(ids);
        s.filter.receiving = d.postanska; // the summary needs one
        if (filter == "drawee")
            s.filter.drawee = d.intesa;
        if (filter != "receiving" && doc == Doc::Specification)
            s.filter.receiving.reset();
        const Shown shown = show(b, doc, s);
        QVERIFY(shown.opened);
        const QString pattern = doc == Doc::Specification
                                    ? QStringLiteral("broj (\\d+)\\n")
                                    : QStringLiteral("\\n\\d+\\.\\s+(\\d+)\\s+\\d\\d\\.\\d\\d\\.");
        QCOMPARE(docfixture::numbersShown(shown.text, pattern), numbers);
        QVERIFY(!shown.text.contains(QStringLiteral("Beta a.d.")));
    }

    void summaryOfTheChosenReceivingBank_data() {
        QTest::addColumn<bool>("nlb");
        QTest::newRow("Poštanska štedionica") << false;
        QTest::newRow("NLB banka") << true;
    }
    void summaryOfTheChosenReceivingBank() {
        QFETCH(bool, nlb);
        const DocumentDb& d = b_->data;
        SpecSelection s = b_->specs({d.s1, d.s4, d.s3});
        s.filter.receiving = nlb ? d.nlb : d.postanska;
        const Shown shown = show(Doc::Summary, s);
        QCOMPARE(shown.text.contains("NLB banka"), nlb);
        QCOMPARE(shown.text.contains("Poštanska štedionica"), !nlb);
        QVERIFY(shown.text.contains(QStringLiteral("Broj specifikacija: %1").arg(nlb ? 1 : 2)));
    }

    // The firm's heading on every page of the summary, also on a page that
    // holds only the totals and the signatures (the page the bank keeps).
    void summaryHeadingOnEveryPage_data() {
        QTest::addColumn<int>("count");        // specifications
        QTest::addColumn<bool>("totalsAlone"); // the last page holds no specification
        // 36 rows fill the first page; the totals need the room of 6 of them.
        QTest::newRow("one page") << 30 << false;
        QTest::newRow("totals alone on page 2") << 31 << true;
        QTest::newRow("totals alone after a full page") << 36 << true;
        QTest::newRow("the last row goes with the totals") << 37 << false;
    }
    void summaryHeadingOnEveryPage() {
        QFETCH(int, count);
        QFETCH(bool, totalsAlone);
        DocumentBench b;
        QVERIFY(b.templatesCopied);
        QList<int> ids;
        for (int i = 0; i < count; ++i)
            ids << b.data.spec(b.data.alfa, 10 + i, b.data.komercijalna, b.data.postanska,
                               QDate(2025, 3, 1).addDays(i % 10).toString(Qt::ISODate));
        SpecSelection s = b.specs(ids);
        s.filter.receiving = b.data.postanska;
        const Shown shown = show(b, Doc::Summary, s);
        QVERIFY2(b.ui.unexpected.isEmpty(), qPrintable(b.ui.unexpected.join("; ")));
        QVERIFY(shown.opened);
        const QStringList pages = shown.text.split(QStringLiteral("\n---\n"));
        QCOMPARE(pages.size(), shown.pages);
        QCOMPARE(shown.pages, count <= 30 ? 1 : 2);
        const QRegularExpression row(QStringLiteral("(?:^|\\n)\\d+\\. \\d+ \\d\\d\\."));
        QCOMPARE(!pages.last().contains(row), totalsAlone);
        QVERIFY(pages.last().contains(QStringLiteral("Broj specifikacija: %1").arg(count)));
        for (const QString& page : pages)
            QVERIFY2(page.startsWith(QStringLiteral("Alfa d.o.o.\nNovi Sad\n"
                                                    "Tekući račun: 160-0000000123456-78\n")),
                     qPrintable(page));
    }

    // A unit once, with the cheques of the selection only; the cheques
    // without a unit in a row of their own; the period line shows the dates
    // though the rows are not restricted by them.
    void recapitulationByUnit_data() { addEngineRows(); }
    void recapitulationByUnit() {
        FETCH_ENGINE(server);
        DocumentBench& b = bench(server);
        const DocumentDb& d = b.data;
        SpecSelection s = b.specs({d.s5, d.s1});
        s.filter.from = QDate(2025, 2, 1);
        s.filter.to = QDate(2025, 2, 28);
        const Shown shown = show(b, Doc::SpecRecap, s);
        // s5 is of 2024 and still counts: Liman has a cheque on each.
        QVERIFY2(
            shown.text.contains(QStringLiteral("2. L2 Prodavnica Liman 2 %1").arg(money(3200))),
            qPrintable(shown.text));
        QVERIFY(shown.text.contains(
            QStringLiteral("1. C1 Prodavnica Centar 1 %1").arg(money(12345.67))));
        QVERIFY(shown.text.contains("Broj poslovnih jedinica: 2"));

        const Shown both = show(b, Doc::SpecRecap, b.specs({d.s1, d.s2}));
        QVERIFY(both.text.contains("Broj poslovnih jedinica: 3"));
        QCOMPARE(both.text.count("Prodavnica Centar"), 1);
    }

    // The period lines, without the lists' final dot; the headings.
    void periodAndHeading_data() {
        QTest::addColumn<Doc>("doc");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("title");
        QTest::newRow("specifications' recapitulation")
            << Doc::SpecRecap << "REKAPITULACIJA REALIZOVANIH ČEKOVA PO POSLOVNIM JEDINICAMA"
            << "za realizovane čekove - sa datumom prometa od 01.01.2018 do 31.12.2024"
            << "Rekapitulacija realizovanih čekova po prodavnicama";
    }
    void periodAndHeading() {
        QFETCH(Doc, doc);
        QFETCH(QString, heading);
        QFETCH(QString, period);
        QFETCH(QString, title);
        SpecSelection s = b_->specs({b_->data.s1});
        s.filter.from = QDate(2018, 1, 1);
        s.filter.to = QDate(2024, 12, 31);
        const Shown shown = show(doc, s);
        const QStringList lines = shown.text.split('\n');
        QVERIFY2(lines.contains(period), qPrintable(shown.text));
        QVERIFY2(lines.contains(heading), qPrintable(shown.text));
        QVERIFY2(b_->ui.saveQuestions.value(0).contains("/" + title + " 2025-03-15.pdf"),
                 qPrintable(b_->ui.saveQuestions.value(0)));
    }

    // Nothing selected ("Štampaj sve" on an empty register): the document
    // still runs, on one page.
    void emptySelection_data() {
        QTest::addColumn<Doc>("doc");
        QTest::newRow("specification") << Doc::Specification;
        QTest::newRow("summary") << Doc::Summary;
        QTest::newRow("specifications' recapitulation") << Doc::SpecRecap;
    }
    void emptySelection() {
        QFETCH(Doc, doc);
        SpecSelection s = b_->specs({});
        s.filter.receiving = b_->data.postanska;
        const Shown shown = show(doc, s);
        QVERIFY(shown.opened);
        QCOMPARE(shown.pageNumber, QStringLiteral("1-1"));
        QCOMPARE(shown.pages, 1);
        QVERIFY(b_->ui.texts("error").isEmpty());
    }

    // While the preview is up, another program may write to baza.db.
    void noLockWhileThePreviewShows_data() { emptySelection_data(); }
    void noLockWhileThePreviewShows() {
        QFETCH(Doc, doc);
        const DocumentDb& d = b_->data;
        SpecSelection s = b_->specs({d.s1, d.s2});
        s.filter.receiving = d.postanska;
        const Shown shown = show(doc, s);
        QVERIFY(shown.opened);
        QVERIFY(shown.othersCouldWrite);
    }

    void warnings_data() {
        QTest::addColumn<Doc>("doc");
        QTest::addColumn<bool>("firm");
        QTest::addColumn<QString>("warning");
        QTest::newRow("specification") << Doc::Specification << false
                                       << "Ukoliko želite štampati specifikacije, morate izabrati "
                                          "firmu!";
        QTest::newRow("summary without a firm")
            << Doc::Summary << false
            << "Ukoliko želite zbirnu specifikaciju, morate izabrati firmu i prijemno mesto "
               "(banku)!";
        QTest::newRow("summary without a receiving bank")
            << Doc::Summary << true
            << "Ukoliko želite zbirnu specifikaciju, morate izabrati firmu i prijemno mesto "
               "(banku)!";
        QTest::newRow("specifications' recapitulation")
            << Doc::SpecRecap << false
            << "Ukoliko želite rekapitulaciju po jedinicama, morate izabrati firmu!";
    }
    void warnings() {
        QFETCH(Doc, doc);
        QFETCH(bool, firm);
        QFETCH(QString, warning);
        SpecSelection s = b_->specs({b_->data.s1});
        if (!firm)
            s.filter.firm.reset();
        QCOMPARE(b_->run(doc, s), DocumentOutcome::Warned);
        QCOMPARE(b_->ui.dialogsRun, 0);
        QCOMPARE(b_->ui.shown.size(), 1);
        QCOMPARE(b_->ui.shown.first().kind, QStringLiteral("warning"));
        QCOMPARE(b_->ui.shown.first().text, warning);
    }

    // The text of each template with the fixture's rows.
    void goldenTexts_data() {
        QTest::addColumn<bool>("server");
        QTest::addColumn<Doc>("doc");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        for (bool server : kEngines) {
            engineRow("spec", server) << Doc::Specification << "spec"
                                      << "Specifikacija čekova";
            engineRow("zbirna-spec", server) << Doc::Summary << "zbirna-spec"
                                             << "Zbirna specifikacija čekova";
            engineRow("zbirna-spec-po-jedinicama", server)
                << Doc::SpecRecap << "zbirna-spec-po-jedinicama"
                << "Rekapitulacija realizovanih čekova po prodavnicama";
        }
    }
    void goldenTexts() {
        FETCH_ENGINE(server);
        DocumentBench& b = bench(server);
        QFETCH(Doc, doc);
        QFETCH(QString, name);
        QFETCH(QString, title);
        const DocumentDb& d = b.data;
        SpecSelection s = b.specs({d.s1, d.s3, d.s4});
        if (doc == Doc::Summary)
            s.filter.receiving = d.postanska;
        const Shown shown = show(b, doc, s);
        QVERIFY(shown.opened);
        docfixture::compareWithGolden(shown.text, QStringLiteral("specs/golden/") + name + ".txt");
        // The title names the PDF offered and the print job.
        QCOMPARE(b.ui.saveQuestions.size(), 1);
        QVERIFY2(b.ui.saveQuestions.first().contains("/" + title + " 2025-03-15.pdf"),
                 qPrintable(b.ui.saveQuestions.first()));
    }

    // A template that is missing ends the run with a message naming it, and
    // leaves no query open.
    void missingTemplate() {
        QTemporaryDir empty;
        b_->context.programDir = empty.path();
        const DocumentOutcome outcome = b_->run(Doc::Specification, b_->specs({b_->data.s1}));
        b_->context.programDir = b_->data.db.dir();
        QCOMPARE(outcome, DocumentOutcome::Failed);
        QCOMPARE(b_->ui.dialogsRun, 0);
        QCOMPARE(b_->ui.texts("error").size(), 1);
        QVERIFY2(b_->ui.texts("error").first().contains("spec.lrf"),
                 qPrintable(b_->ui.texts("error").first()));
    }

    // A statement the engine refuses goes to the caller's error boundary, at
    // the first statement or while the pages are prepared; nothing is left
    // open and the normal pointer is back.
    void databaseErrorsGoToTheCaller_data() {
        QTest::addColumn<Doc>("doc");
        QTest::addColumn<QString>("table");
        QTest::newRow("specification: a specification's cheques") << Doc::Specification << "radnje";
        QTest::newRow("specification: the specifications") << Doc::Specification << "banke";
        QTest::newRow("summary") << Doc::Summary << "banke";
        QTest::newRow("specifications' recapitulation") << Doc::SpecRecap << "radnje";
    }
    void databaseErrorsGoToTheCaller() {
        QFETCH(Doc, doc);
        QFETCH(QString, table);
        DocumentBench b;
        QVERIFY(b.templatesCopied);
        b.data.db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1_x").arg(table));
        SpecSelection s = b.specs({b.data.s1});
        s.filter.receiving = b.data.postanska;
        QVERIFY_THROWS_EXCEPTION(DbError, b.run(doc, s));
        QVERIFY(!TestDb::statementRunning(b.database));
        QCOMPARE(b.ui.dialogsRun, 0);
        QVERIFY(b.ui.shown.isEmpty());
        QVERIFY(!QApplication::overrideCursor());
    }
};

// ---------------------------------------------------------------------------
// The specification document printed through a private print server.
class TstDocumentPrinting : public QObject {
    Q_OBJECT

    std::unique_ptr<guifixture::CupsSandbox> cups_;
    DocumentDb data_;
    FakeInteraction ui_;
    FixedClock clock_{QDate(2025, 3, 15)};
    SystemPrinters printers_;
    Database database_{data_.db.path()};
    SpecDocumentsStore store_{database_};
    report::Report report_;
    const QStringList queues_{"Alfa_Laser", "Beta_Laser", "Odbija"};

    DocumentOutcome printSpecifications(int printer, const FakeInteraction::DialogAnswer& a) {
        report::DocumentContext context{ui_, printers_, clock_, data_.db.dir()};
        SpecSelection s;
        s.ids = {data_.s1, data_.s2, data_.s3};
        s.filter.firm = data_.alfa;
        s.filter.from = DocumentDb::yearFrom();
        s.filter.to = DocumentDb::yearTo();
        report::ReportPrinter p;
        p.printer = printer;
        ui_.answerDialog(a);
        return specs::printSpecifications(context, store_, report_, s, p);
    }

private slots:
    void initTestCase() {
        guifixture::quietRunLog(true);
        QVERIFY(docfixture::copyTemplates(data_.db.dir()));
        cups_ = std::make_unique<guifixture::CupsSandbox>(queues_);
        QVERIFY(cups_->ok());
        QVERIFY(cups_->reject("Odbija"));
        QCOMPARE(printers_.printerNames(), queues_);
        printers_.setCurrentPrinter(queues_.first());
    }
    void cleanupTestCase() {
        cups_.reset();
        guifixture::quietRunLog(false);
    }
    void cleanup() {
        QVERIFY2(ui_.unexpected.isEmpty(), qPrintable(ui_.unexpected.join("; ")));
        ui_.reset();
        QVERIFY(!TestDb::statementRunning(database_));
    }

    // "Štampaj": the chosen queue receives every page once.
    void printedOnTheChosenPrinter() {
        const int alfaBefore = cups_->jobsCreated("Alfa_Laser");
        QCOMPARE(printSpecifications(
                     1, [](QDialog& d) { d.findChild<QPushButton*>("printButton")->click(); }),
                 DocumentOutcome::Printed);
        QVERIFY2(ui_.shown.isEmpty(), qPrintable(ui_.texts().join("; ")));
        QTRY_COMPARE_WITH_TIMEOUT(cups_->jobs("Beta_Laser").size(), 1, 30000);
        QVERIFY(cups_->jobs("Beta_Laser").first().contains("Specifikacija čekova"));
        const QString pdf = QDir(cups_->dir()).filePath("Beta_Laser.out");
        QCOMPARE(guifixture::pdfInfo(pdf).pages, 4);
        QVERIFY(docfixture::pdfLines(pdf).contains("SPECIFIKACIJA ČEKOVA GRAĐANA"));
        QCOMPARE(cups_->jobsCreated("Alfa_Laser"), alfaBefore);
    }

    // A printer that refuses the job: the system's message, nothing left
    // open.
    void refusingPrinter() {
        QCOMPARE(printSpecifications(
                     2, [](QDialog& d) { d.findChild<QPushButton*>("printButton")->click(); }),
                 DocumentOutcome::Failed);
        const QStringList errors = ui_.texts("error");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains("Odbija"), qPrintable(errors.first()));
        QVERIFY(!QApplication::overrideCursor());
    }

    // Closing the preview prints nothing.
    void closedPreviewPrintsNothing() {
        const int before = cups_->jobsCreated("Alfa_Laser");
        QVERIFY(before >= 0);
        QCOMPARE(printSpecifications(0, [](QDialog& d) { d.close(); }), DocumentOutcome::Closed);
        QCOMPARE(cups_->jobsCreated("Alfa_Laser"), before);
        QVERIFY(cups_->jobs("Alfa_Laser").isEmpty());
    }
};

TALIRO_TEST(TstQueryDataSet)
TALIRO_TEST(TstSpecDocuments)
TALIRO_TEST(TstDocumentPrinting)
#include "tst_documents.moc"
