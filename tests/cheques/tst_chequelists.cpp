// The printed lists of the cheque register on a small register
// (DocumentDb): their rows, totals, texts and warnings.
//
// Each list's text is saved from the preview as a PDF, read back with
// pdftotext and compared with tests/cheques/golden/<template>.txt. With
// TALIRO_UPDATE_GOLDEN=1 set, the golden text is written instead.

#include "ChequeLists.h"
#include "DbError.h"
#include "DocumentDb.h"
#include "DocumentFixture.h"
#include "GuiFixture.h"
#include "PgServer.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

using docfixture::money;
using docfixture::numbersShown;
using docfixture::Shown;
using report::DocumentOutcome;

namespace {

// The two lists, as the register's menu starts them.
enum class Doc { ChequeList, ChequeRecap };

} // namespace

Q_DECLARE_METATYPE(Doc)

// The database, the lists' store and the seams of one test class.
class ListBench : public docfixture::DocumentSeams {
public:
    explicit ListBench(bool server = false) : DocumentSeams(QDate(2025, 3, 15), server) {}

    ChequeListStore store{database};

    ChequeSelection cheques(const QList<int>& ids) const {
        ChequeSelection s;
        s.ids = ids;
        s.filter.firm = data.alfa;
        s.filter.receivedFrom = DocumentDb::yearFrom();
        s.filter.receivedTo = DocumentDb::yearTo();
        return s;
    }

    DocumentOutcome run(Doc doc, const ChequeSelection& c,
                        const report::ReportPrinter& printer = {}) {
        switch (doc) {
        case Doc::ChequeList:
            return printChequeList(context, store, c, printer);
        case Doc::ChequeRecap:
            return printChequeRecapitulation(context, store, c, printer);
        }
        return DocumentOutcome::Failed;
    }
};

class TstChequeLists : public QObject {
    Q_OBJECT

    std::unique_ptr<ListBench> b_;
    std::unique_ptr<ListBench> server_; // the same register on the server
    QTemporaryDir out_;
    int saved_ = 0;

    // The register on the file or on the server (made at the first use).
    ListBench& bench(bool server) {
        if (!server)
            return *b_;
        if (!server_)
            server_ = std::make_unique<ListBench>(true);
        return *server_;
    }

    // Runs a list and closes its preview after saving its pages.
    Shown show(Doc doc, const ChequeSelection& c) { return show(*b_, doc, c); }
    Shown show(ListBench& b, Doc doc, const ChequeSelection& c) {
        const QString pdf = QDir(out_.path()).filePath(QStringLiteral("doc%1.pdf").arg(++saved_));
        return docfixture::show(b, pdf, [&] { return b.run(doc, c); });
    }

private slots:
    void initTestCase() {
        guifixture::quietRunLog(true);
        b_ = std::make_unique<ListBench>();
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
        for (ListBench* b : {b_.get(), server_.get()}) {
            if (!b)
                continue;
            QVERIFY2(b->ui.unexpected.isEmpty(), qPrintable(b->ui.unexpected.join("; ")));
            QVERIFY(!TestDb::statementRunning(b->database));
        }
        QVERIFY(!QApplication::overrideCursor());
    }

    // The total printed is the sum of the selected cheques.
    void totalIsTheDatabasesSum_data() { addEngineRows(); }
    void totalIsTheDatabasesSum() {
        FETCH_ENGINE(server);
        ListBench& b = bench(server);
        const QList<int> chequeIds = b.chequeIds({"AA1001", "AA1002", "CC3001"});
        const Shown list = show(b, Doc::ChequeList, b.cheques(chequeIds));
        QVERIFY2(list.text.simplified().contains(
                     QStringLiteral("UKUPNO: %1").arg(money(12345.67 + 2500 + 4000))),
                 qPrintable(list.text));
    }

    // The period lines, without the lists' final dot; the headings.
    void periodAndHeading_data() {
        QTest::addColumn<Doc>("doc");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("title");
        QTest::newRow("cheque list") << Doc::ChequeList << "LISTA UNETIH ČEKOVA"
                                     << "za primljene čekove (datum prijema) od 01.01.2018 do "
                                        "31.12.2024"
                                     << "Lista unetih čekova";
        QTest::newRow("received cheques' recapitulation")
            << Doc::ChequeRecap << "REKAPITULACIJA PRIMLJENIH ČEKOVA PO POSLOVNIM JEDINICAMA"
            << "za primljene čekove (datum prijema) od 01.01.2018 do 31.12.2024"
            << "Rekapitulacija čekova po prodavnicama";
    }
    void periodAndHeading() {
        QFETCH(Doc, doc);
        QFETCH(QString, heading);
        QFETCH(QString, period);
        QFETCH(QString, title);
        ChequeSelection c = b_->cheques(b_->chequeIds({"AA1001"}));
        c.filter.receivedFrom = QDate(2018, 1, 1);
        c.filter.receivedTo = QDate(2024, 12, 31);
        const Shown shown = show(doc, c);
        const QStringList lines = shown.text.split('\n');
        QVERIFY2(lines.contains(period), qPrintable(shown.text));
        QVERIFY2(lines.contains(heading), qPrintable(shown.text));
        QVERIFY2(b_->ui.saveQuestions.value(0).contains("/" + title + " 2025-03-15.pdf"),
                 qPrintable(b_->ui.saveQuestions.value(0)));
    }

    // The cheque list: every selected cheque received in the range, whatever
    // its firm, under the chosen firm's header, by unit.
    void chequeListRows_data() { addEngineRows(); }
    void chequeListRows() {
        FETCH_ENGINE(server);
        ListBench& b = bench(server);
        ChequeSelection c = b.cheques(b.chequeIds({"EE5001", "BB2002", "AA1001", "DD4001"}));
        const Shown shown = show(b, Doc::ChequeList, c);
        QVERIFY(shown.text.startsWith("Alfa d.o.o."));
        // DD4001 was received in 2024.
        QCOMPARE(numbersShown(shown.text, QStringLiteral("\\n\\d+\\. \\S* ?[A-Z]{2}(\\d+) ")),
                 (QList<int>{1001, 2002, 5001}));
        QVERIFY(shown.text.contains("Broj čekova: 3"));

        const Shown recap = show(b, Doc::ChequeRecap, c);
        QVERIFY(recap.text.contains("Broj poslovnih jedinica: 3"));
        QVERIFY(recap.text.contains(QStringLiteral("B1 Beta prodavnica 1 %1").arg(money(999.99))));
    }

    // The recapitulation's grouping on both engines: a unit once with the
    // count and total of its selected cheques received in the range, in the
    // order of the units' ids, the cheques without a unit (NULL) first.
    void unitsOfCheques_data() { addEngineRows(); }
    void unitsOfCheques() {
        FETCH_ENGINE(server);
        DocumentDb d(server);
        d.db.exec(QStringLiteral("INSERT INTO cekovi (id_firme,id_radnje,iznos,d_prijema,ser_br) "
                                 "VALUES (%1,NULL,5.25,%2,'NN1')")
                      .arg(d.alfa)
                      .arg(DocumentDb::julianText("2025-01-20")));
        ChequeSelection c;
        for (const auto& row : d.db.rows("SELECT id FROM cekovi ORDER BY id"))
            c.ids << row[0].toInt();
        c.filter.firm = d.alfa;
        c.filter.receivedFrom = DocumentDb::yearFrom();
        c.filter.receivedTo = DocumentDb::yearTo();
        Database db;
        d.db.open(db);
        ChequeListStore store(db);
        const report::DocumentRows rows = store.unitsOfCheques(c);
        report::DataSet& q = *rows.find("units");
        q.first();
        const QString received =
            QStringLiteral(" AND d_prijema>=%1 AND d_prijema<=%2")
                .arg(DocumentDb::julianText("2025-01-01"), DocumentDb::julianText("2025-12-31"));
        const QList<std::optional<int>> units{std::nullopt, -1, d.centar, d.liman, d.betaUnit};
        for (const std::optional<int>& unit : units) {
            QVERIFY(!q.eof());
            QCOMPARE(q.value("id_radnje").isNull(), !unit);
            const QString where = (unit ? QStringLiteral("id_radnje=%1").arg(*unit)
                                        : QStringLiteral("id_radnje IS NULL")) +
                                  received;
            QCOMPARE(q.value("naziv").toString(), QStringLiteral("Alfa d.o.o."));
            QCOMPARE(q.value("jedinica").toString(),
                     d.db.scalar("SELECT naziv FROM radnje WHERE id=" +
                                 QString::number(unit.value_or(0)))
                         .toString());
            QCOMPARE(q.value("oznaka").toString(),
                     d.db.scalar("SELECT oznaka FROM radnje WHERE id=" +
                                 QString::number(unit.value_or(0)))
                         .toString());
            QCOMPARE(q.value("kol").toInt(),
                     d.db.scalar("SELECT count(*) FROM cekovi WHERE " + where).toInt());
            QCOMPARE(q.value("vrednost").toDouble(),
                     d.sum("SELECT coalesce(sum(iznos),0) FROM cekovi WHERE " + where));
            q.next();
        }
        QVERIFY(q.eof());
        QVERIFY(!TestDb::statementRunning(db));
    }

    // Nothing selected ("Štampa cele liste" on an empty register): the list
    // still runs, on one page.
    void emptySelection_data() {
        QTest::addColumn<Doc>("doc");
        QTest::newRow("cheque list") << Doc::ChequeList;
        QTest::newRow("received cheques' recapitulation") << Doc::ChequeRecap;
    }
    void emptySelection() {
        QFETCH(Doc, doc);
        const Shown shown = show(doc, b_->cheques({}));
        QVERIFY(shown.opened);
        QCOMPARE(shown.pageNumber, QStringLiteral("1-1"));
        QCOMPARE(shown.pages, 1);
        QVERIFY(b_->ui.texts("error").isEmpty());
    }

    // While the preview is up, another program may write to baza.db.
    void noLockWhileThePreviewShows_data() { emptySelection_data(); }
    void noLockWhileThePreviewShows() {
        QFETCH(Doc, doc);
        const Shown shown = show(doc, b_->cheques(b_->chequeIds({"AA1001"})));
        QVERIFY(shown.opened);
        QVERIFY(shown.othersCouldWrite);
    }

    void warnings_data() {
        QTest::addColumn<Doc>("doc");
        QTest::addColumn<QString>("warning");
        QTest::newRow("cheque list") << Doc::ChequeList
                                     << "Ukoliko želite specifikaciju čekova, morate izabrati "
                                        "firmu!";
        QTest::newRow("received cheques' recapitulation")
            << Doc::ChequeRecap
            << "Ukoliko želite rekapitulaciju po jedinicama, morate izabrati firmu!";
    }
    void warnings() {
        QFETCH(Doc, doc);
        QFETCH(QString, warning);
        ChequeSelection c = b_->cheques(b_->chequeIds({"AA1001"}));
        c.filter.firm.reset();
        QCOMPARE(b_->run(doc, c), DocumentOutcome::Warned);
        QCOMPARE(b_->ui.dialogsRun, 0);
        QCOMPARE(b_->ui.shown.size(), 1);
        QCOMPARE(b_->ui.shown.first().kind, QStringLiteral("warning"));
        QCOMPARE(b_->ui.shown.first().text, warning);
    }

    // The text of the list's template with the fixture's rows.
    void goldenText_data() { addEngineRows(); }
    void goldenText() {
        FETCH_ENGINE(server);
        ListBench& b = bench(server);
        const Shown shown = show(b, Doc::ChequeList,
                                 b.cheques(b.chequeIds({"AA1001", "AA1002", "BB2003", "CC3001"})));
        QVERIFY(shown.opened);
        docfixture::compareWithGolden(shown.text,
                                      QStringLiteral("cheques/golden/spec-cekova-lista.txt"));
        // The title names the PDF offered and the print job.
        QCOMPARE(b.ui.saveQuestions.size(), 1);
        QVERIFY2(b.ui.saveQuestions.first().contains("/Lista unetih čekova 2025-03-15.pdf"),
                 qPrintable(b.ui.saveQuestions.first()));
    }

    // A template without a memo the list fills ends the run with a message
    // naming the memo and the file.
    void templateWithoutItsMemo() {
        QTemporaryDir dir;
        QVERIFY(docfixture::copyTemplates(dir.path()));
        const QString path = QDir(dir.path()).filePath("zbirna-spec-po-jedinicama.lrf");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray xml = f.readAll();
        f.close();
        QVERIFY(xml.contains("name=\"heading\" "));
        xml.replace("name=\"heading\" ", "");
        QVERIFY(guifixture::writeFile(path, xml));
        b_->context.programDir = dir.path();
        const DocumentOutcome outcome = b_->run(Doc::ChequeRecap, b_->cheques({}));
        b_->context.programDir = b_->data.db.dir();
        QCOMPARE(outcome, DocumentOutcome::Failed);
        QCOMPARE(b_->ui.dialogsRun, 0);
        const QString error = b_->ui.texts("error").value(0);
        QVERIFY2(error.contains("\"heading\"") && error.contains("zbirna-spec-po-jedinicama.lrf"),
                 qPrintable(error));
    }

    // A statement the engine refuses goes to the caller's error boundary;
    // nothing is left open and the normal pointer is back.
    void databaseErrorsGoToTheCaller() {
        ListBench b;
        QVERIFY(b.templatesCopied);
        b.data.db.exec(QStringLiteral("ALTER TABLE firme RENAME TO firme_x"));
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 b.run(Doc::ChequeRecap, b.cheques(b.chequeIds({"AA1001"}))));
        QVERIFY(!TestDb::statementRunning(b.database));
        QCOMPARE(b.ui.dialogsRun, 0);
        QVERIFY(b.ui.shown.isEmpty());
        QVERIFY(!QApplication::overrideCursor());
    }
};

TALIRO_TEST(TstChequeLists)
#include "tst_chequelists.moc"
