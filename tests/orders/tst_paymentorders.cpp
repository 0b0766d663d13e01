// The payment-order operation on a small register (DocumentDb), printing
// through a private print server: raw jobs on a capture queue for the matrix
// path, the PDF a laser queue keeps for the laser path.

#include "Clock.h"
#include "Database.h"
#include "DbError.h"
#include "DocumentDb.h"
#include "FakeInteraction.h"
#include "FixedClock.h"
#include "Golden.h"
#include "GuiFixture.h"
#include "LocaleGuard.h"
#include "OrderPages.h"
#include "PaymentOrders.h"
#include "PgServer.h"
#include "SystemPrinters.h"
#include "RawPrinter.h"
#include "RecordingRawPrinter.h"
#include "Report.h"
#include "SpecDocumentsStore.h"
#include "TestMain.h"
#include "WaitWindow.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <memory>
#include <sqlite3.h>

// The fixture's register (on the file or on the server), the program's
// connection to it and the store that reads the orders.
struct OrderRegister {
    DocumentDb data;
    Database database;
    SpecDocumentsStore store{database};
    explicit OrderRegister(bool server) : data(server) { data.db.open(database); }
};

class TstPaymentOrders : public QObject {
    Q_OBJECT

    std::unique_ptr<guifixture::CupsSandbox> cups_;
    QTemporaryDir out_;
    std::unique_ptr<OrderRegister> file_, server_;
    OrderRegister* register_ = nullptr; // the one the running test uses
    FakeInteraction ui_;
    FixedClock clock_{QDate(2025, 3, 15)};
    SystemPrinters printers_;
    report::Report mainReport_;
    WaitWindow wait_;
    SystemRawPrinter rawPrinter_;
    QList<bool> othersCouldWrite_; // at every wait for the user

    const QString laser_ = QStringLiteral("Laser_Virmani");
    const QString matrix_ = QStringLiteral("Matricni");
    const QString refusing_ = QStringLiteral("Odbija");

    // Makes the register of the file or the server the one the test uses;
    // false when the server's could not be made.
    bool use(bool server) {
        if (server && !server_) {
            server_ = std::make_unique<OrderRegister>(true);
            if (!QFile::copy(QStringLiteral(TALIRO_REPORTS_DIR "/nalog_prenos.lrf"),
                             QDir(server_->data.db.dir()).filePath("nalog_prenos.lrf")))
                return false;
        }
        register_ = server ? server_.get() : file_.get();
        return true;
    }
    const DocumentDb& data() const { return register_->data; }
    Database& database() { return register_->database; }
    SpecDocumentsStore& store() { return register_->store; }

    PaymentOrderOutcome print(const SpecSelection& s, const PaymentOrderOptions& o,
                              RawPrinter* raw = nullptr) {
        PaymentOrderContext c{ui_,     printers_,   clock_, data().db.dir(),
                              store(), mainReport_, wait_,  raw ? *raw : rawPrinter_};
        return printPaymentOrders(c, s, o);
    }

    SpecSelection alfa2025(const QList<int>& ids) const {
        SpecSelection s;
        s.ids = ids;
        s.filter.firm = data().alfa;
        s.filter.from = DocumentDb::yearFrom();
        s.filter.to = DocumentDb::yearTo();
        return s;
    }

    PaymentOrderOptions matrixOptions(const QString& printer) const {
        PaymentOrderOptions o;
        o.printerKind = 0;
        o.page.printer = printer;
        o.copies = 2;
        o.page.svrhaPl = orderpages::defaultPurpose();
        o.page.oznakaUPozivu = true;
        o.page.brSpecUPozivu = true;
        return o;
    }

    PaymentOrderOptions laserOptions(bool brSpec) const {
        PaymentOrderOptions o;
        o.printerKind = 1;
        o.page.printer = laser_;
        o.copies = 2;
        o.page.svrhaPl = QStringLiteral("Naplata čekova po specifikaciji");
        o.page.brSpecUPozivu = brSpec;
        return o;
    }

    // The order of a specification as the query must give it, from what the
    // fixture wrote.
    OrderRow expectedRow(int spec, const QString& br, int drawee, const QDate& datum) const {
        OrderRow r;
        r.id = spec;
        r.br = br;
        r.id_trasata = drawee;
        r.id_firme = data().alfa;
        r.id_prijemno = data().postanska;
        r.datum = datum;
        r.dospece = datum.addDays(4);
        r.vrednost = Money::fromDinars(data().chequesOf(spec));
        r.firma = QStringLiteral("Alfa d.o.o.");
        r.oznaka = QStringLiteral("C1");
        r.fadresa = QStringLiteral("Kneza Miloša 12");
        r.br_rn = QStringLiteral("160-0000000123456-78");
        r.mesto = QStringLiteral("Novi Sad");
        if (drawee == data().komercijalna) {
            r.trasat = QStringLiteral("Komercijalna banka");
            r.bmesto = QStringLiteral("Beograd");
            r.bbr_rn = QStringLiteral("205-0000000000001-23");
        } else {
            r.trasat = QStringLiteral("Banca Intesa");
            r.bmesto = QStringLiteral("Čačak");
            r.bbr_rn = QStringLiteral("160-0000000000004-56");
        }
        r.pm_banka = QStringLiteral("Poštanska štedionica");
        r.pm_mesto = QStringLiteral("Beograd");
        r.pm_br_rn = QStringLiteral("200-0000000000002-34");
        return r;
    }

    QByteArray expectedPage(const OrderRow& row, const PaymentOrderOptions& o) const {
        return orderPage(matrixOrder(row, o.page));
    }

    // Whether a statement of the connection is still reading or writing:
    // once a run returns, none is. A server sends whole results, so no
    // statement reads on there.
    static bool statementRunning(Database& database) {
        if (!database.isConnected() || database.isServer())
            return false;
        sqlite3* h = database.handle();
        for (sqlite3_stmt* s = sqlite3_next_stmt(h, nullptr); s; s = sqlite3_next_stmt(h, s))
            if (sqlite3_stmt_busy(s))
                return true;
        return false;
    }

    // lpadmin on the private server.
    bool lpadmin(const QStringList& args) const {
        return guifixture::run("lpadmin", QStringList{"-h", cups_->dir() + "/sock"} + args);
    }

    QString pdfLines(const QString& path) {
        QByteArray text;
        if (!guifixture::run("pdftotext", {"-raw", "-enc", "UTF-8", path, "-"}, &text))
            return {};
        QString s = QString::fromUtf8(text);
        QStringList lines;
        for (const QString& line : s.split('\n'))
            if (!line.trimmed().isEmpty())
                lines << (line.startsWith('\f') ? QStringLiteral("---\n") : QString()) +
                             line.trimmed();
        return lines.join('\n') + '\n';
    }

private slots:
    void initTestCase() {
        guifixture::quietRunLog(true);
        QVERIFY(out_.isValid());
        file_ = std::make_unique<OrderRegister>(false);
        QVERIFY(use(false));
        QVERIFY(QFile::copy(QStringLiteral(TALIRO_REPORTS_DIR "/nalog_prenos.lrf"),
                            QDir(data().db.dir()).filePath("nalog_prenos.lrf")));
        cups_ = std::make_unique<guifixture::CupsSandbox>(QStringList{laser_});
        QVERIFY(cups_->ok());
        for (const QString& q : {matrix_, refusing_})
            QVERIFY(guifixture::run(CUPS_SANDBOX, {"queue", cups_->dir(), q, "raw"}));
        QVERIFY(cups_->reject(refusing_));
        QCOMPARE(printers_.printerNames(), (QStringList{laser_, matrix_, refusing_}));
        // As the main window does: nothing holds baza.db while the user is
        // asked; note whether another program could write then.
        ui_.setBeforeWaiting([this] {
            database().endIdleTransaction();
            othersCouldWrite_ << data().othersCanWrite();
        });
    }
    void cleanupTestCase() {
        server_.reset();
        file_.reset();
        cups_.reset();
        guifixture::quietRunLog(false);
    }
    void init() {
        ui_.reset();
        othersCouldWrite_.clear();
        QVERIFY(use(false));
    }
    void cleanup() {
        QVERIFY2(ui_.unexpected.isEmpty(), qPrintable(ui_.unexpected.join("; ")));
        QVERIFY(!statementRunning(database()));
        QCOMPARE(wait_.depth(), 0);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!othersCouldWrite_.contains(false));
    }

    // Three specifications, two copies: six raw jobs, each its order's page
    // byte for byte, in the order 1, 1, 2, 2, 3, 3. Every order carries the
    // mark of the firm's first unit, also the one whose cheques come from
    // the second.
    void matrixJobsInOrder_data() { addEngineRows(); }
    void matrixJobsInOrder() {
        FETCH_ENGINE(server);
        QVERIFY(use(server));
        const LocaleGuard locale(orderpages::serbian());
        cups_->clear(matrix_);
        const PaymentOrderOptions o = matrixOptions(matrix_);
        const int shownBefore = wait_.timesShown();
        ui_.answerInput("2");
        QCOMPARE(print(alfa2025({data().s3, data().s1, data().s2}), o),
                 PaymentOrderOutcome::Printed);
        QCOMPARE(ui_.prompts, QStringList{"Broj kopija | Unesite broj kopija virmana: | 2"});
        QCOMPARE(wait_.timesShown(), shownBefore + 1);

        QTRY_COMPARE_WITH_TIMEOUT(cups_->jobs(matrix_).size(), 6, 30000);
        const QList<OrderRow> rows{
            expectedRow(data().s1, "1", data().komercijalna, QDate(2025, 2, 10)),
            expectedRow(data().s2, "2", data().intesa, QDate(2025, 2, 11)),
            expectedRow(data().s3, "3", data().komercijalna, QDate(2025, 2, 12))};
        QByteArray expected;
        QStringList titles;
        for (const OrderRow& row : rows) {
            expected += expectedPage(row, o) + expectedPage(row, o);
            titles << "Virman " + row.br << "Virman " + row.br;
        }
        COMPARE_BYTES(cups_->received(matrix_), expected);
        QStringList jobTitles;
        for (const QString& line : cups_->jobs(matrix_))
            jobTitles << line.split('\t').value(1);
        QCOMPARE(jobTitles, titles);
        QVERIFY(cups_->received(matrix_).contains("C1 spec.br.2"));
        QVERIFY(!cups_->received(matrix_).contains("L2"));
    }

    // The copies question: a whole number is taken; cancelling it, or an
    // answer that is no whole number, keeps the option's number (here 1);
    // 0 or less prints nothing.
    void copiesAnswer_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("jobs");
        QTest::newRow("cancelled") << true << "" << 1;
        QTest::newRow("three") << false << "3" << 3;
        QTest::newRow("not a number") << false << "dve" << 1;
        QTest::newRow("not whole") << false << "1.5" << 1;
        QTest::newRow("empty") << false << "" << 1;
        QTest::newRow("none") << false << "0" << 0;
        QTest::newRow("negative") << false << "-2" << 0;
    }
    void copiesAnswer() {
        QFETCH(bool, cancel);
        QFETCH(QString, answer);
        QFETCH(int, jobs);
        PaymentOrderOptions o = matrixOptions(matrix_);
        o.copies = 1;
        const int before = cups_->jobsCreated(matrix_);
        QVERIFY(before >= 0);
        if (cancel)
            ui_.cancelInput();
        else
            ui_.answerInput(answer);
        QCOMPARE(print(alfa2025({data().s1}), o),
                 jobs > 0 ? PaymentOrderOutcome::Printed : PaymentOrderOutcome::Nothing);
        QCOMPARE(ui_.prompts, QStringList{"Broj kopija | Unesite broj kopija virmana: | 1"});
        QCOMPARE(cups_->jobsCreated(matrix_), before + jobs);
    }

    // A queue that refuses jobs: the printer named, the system's text, what
    // went out; no job left behind.
    void refusingPrinter() {
        const int before = cups_->jobsCreated(refusing_);
        ui_.answerInput("2");
        QCOMPARE(print(alfa2025({data().s1, data().s2, data().s3}), matrixOptions(refusing_)),
                 PaymentOrderOutcome::Failed);
        const QStringList errors = ui_.texts("error");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith("Štampač \"Odbija\" nije primio virman."),
                 qPrintable(errors.first()));
        QVERIFY2(errors.first().contains("not accepting jobs"), qPrintable(errors.first()));
        QVERIFY2(errors.first().endsWith("Poslato na štampu: 0 od 6."), qPrintable(errors.first()));
        QCOMPARE(ui_.shown.last().title, QStringLiteral("Greška"));
        QCOMPARE(cups_->jobsCreated(refusing_), before);
    }

    // A refusal after some jobs went out says how many did.
    void refusedHalfWay() {
        RecordingRawPrinter recorder;
        recorder.failAtJob = 4;
        ui_.answerInput("2");
        QCOMPARE(
            print(alfa2025({data().s1, data().s2, data().s3}), matrixOptions(matrix_), &recorder),
            PaymentOrderOutcome::Failed);
        QCOMPARE(recorder.jobs.size(), 3);
        QVERIFY2(ui_.texts("error").value(0).endsWith("Poslato na štampu: 3 od 6."),
                 qPrintable(ui_.texts("error").value(0)));
    }

    // The mark of the firm's first unit (Centar), also on the order of a
    // specification whose only cheque is of the second unit (s5, Liman);
    // the filters and dates keep the other specifications out.
    void firstUnitsMark_data() { addEngineRows(); }
    void firstUnitsMark() {
        FETCH_ENGINE(server);
        QVERIFY(use(server));
        RecordingRawPrinter recorder;
        SpecSelection s = alfa2025({data().s5, data().s6, data().s1});
        s.filter.from = QDate(2024, 1, 1);
        s.filter.to = QDate(2024, 12, 31);
        PaymentOrderOptions o = matrixOptions(matrix_);
        o.page.brSpecUPozivu = false;
        ui_.answerInput("1");
        QCOMPARE(print(s, o, &recorder), PaymentOrderOutcome::Printed);
        QCOMPARE(recorder.jobs.size(), 1);
        QCOMPARE(recorder.jobs.first().title, QStringLiteral("Virman 5"));
        QCOMPARE(recorder.jobs.first().printer, matrix_);
        const QByteArray page = recorder.jobs.first().bytes;
        // The reference alone on its line, at column 43 + 7.
        QVERIFY2(page.contains('\n' + QByteArray(50, ' ') + "C1\n"), page.constData());
    }

    // The laser path: one order per specification on the printer chosen for
    // the orders, the copies as the job's; the reference " spec.br." only
    // with its option, the purpose from the options; the wait window up for
    // the whole run.
    void laserOrders_data() {
        QTest::addColumn<bool>("brSpec");
        QTest::newRow("with the specification's number") << true;
        QTest::newRow("without") << false;
    }
    void laserOrders() {
        QFETCH(bool, brSpec);
        cups_->clear(laser_);
        int copiesShown = 0;
        int waitDepth = 0;
        ui_.answerInput("2");
        ui_.answerDialog([&](QDialog& d) {
            copiesShown = d.findChild<QSpinBox*>("copiesSpin")->value();
            waitDepth = wait_.depth();
            d.findChild<QPushButton*>("printButton")->click();
        });
        QCOMPARE(print(alfa2025({data().s1, data().s2, data().s3}), laserOptions(brSpec)),
                 PaymentOrderOutcome::Printed);
        QVERIFY2(ui_.texts("error").isEmpty(), qPrintable(ui_.texts().join("; ")));
        QCOMPARE(copiesShown, 2);
        QCOMPARE(waitDepth, 1);

        QTRY_COMPARE_WITH_TIMEOUT(cups_->jobs(laser_).size(), 1, 30000);
        const QStringList job = cups_->jobs(laser_).first().split('\t');
        QCOMPARE(job.value(1), QStringLiteral("Virmani"));
        const QString pdf = QDir(cups_->dir()).filePath(laser_ + ".out");
        const QString text = pdfLines(pdf);
        QCOMPARE(text.count("NALOG ZA PRENOS") * job.value(2).toInt(), 3 * 2);
        QCOMPARE(text.count("Naplata čekova po specifikaciji"), 3);
        QCOMPARE(text.contains(" spec.br.") || text.contains("\nspec.br."), brSpec);
        for (const char* br : {"1", "2", "3"})
            QCOMPARE(text.contains("spec.br." + QString(br) + "\n"), brSpec);
    }

    // The text of nalog_prenos.lrf with the fixture's orders, saved from the
    // preview; closing the preview prints nothing.
    void laserGoldenText_data() { addEngineRows(); }
    void laserGoldenText() {
        FETCH_ENGINE(server);
        QVERIFY(use(server));
        const LocaleGuard locale(orderpages::serbian());
        const int before = cups_->jobsCreated(laser_);
        const QString pdf = QDir(out_.path()).filePath("nalog.pdf");
        ui_.answerInput("1");
        ui_.answerDialog([&](QDialog& d) {
            ui_.answerSaveFile(pdf);
            d.findChild<QPushButton*>("savePdfButton")->click();
            d.reject();
        });
        QCOMPARE(print(alfa2025({data().s1, data().s2}), laserOptions(true)),
                 PaymentOrderOutcome::Closed);
        QCOMPARE(cups_->jobsCreated(laser_), before);
        const QString text = pdfLines(pdf);
        const QString file = QStringLiteral("orders/golden/nalog_prenos.txt");
        if (golden::updating()) {
            QVERIFY(golden::write(file, text.toUtf8()));
            return;
        }
        COMPARE_GOLDEN(text.toUtf8(), file);
    }

    // No printer chosen on the options tab: the orders go to the system's
    // default printer, on both paths.
    void noPrinterChosenPrintsOnTheDefault_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("matrix") << 0;
        QTest::newRow("laser") << 1;
    }
    void noPrinterChosenPrintsOnTheDefault() {
        QFETCH(int, kind);
        const QString queue = kind == 0 ? matrix_ : laser_;
        QVERIFY(lpadmin({"-d", queue}));
        QCOMPARE(printers_.defaultPrinter(), queue);
        PaymentOrderOptions o = kind == 0 ? matrixOptions(QString()) : laserOptions(true);
        o.page.printer.clear();
        QStringList queues{laser_, matrix_, refusing_};
        QList<int> before;
        for (const QString& q : queues)
            before << cups_->jobsCreated(q);
        ui_.answerInput("1");
        if (kind == 1)
            ui_.answerDialog([](QDialog& d) { d.findChild<QPushButton*>("printButton")->click(); });
        QCOMPARE(print(alfa2025({data().s1}), o), PaymentOrderOutcome::Printed);
        QVERIFY2(ui_.texts("error").isEmpty(), qPrintable(ui_.texts().join("; ")));
        QTRY_COMPARE_WITH_TIMEOUT(cups_->jobsCreated(queue), before[queues.indexOf(queue)] + 1,
                                  30000);
        for (int i = 0; i < queues.size(); ++i)
            if (queues[i] != queue)
                QCOMPARE(cups_->jobsCreated(queues[i]), before[i]);
    }

    // Neither a chosen printer nor a default one: the matrix orders say so
    // before anything is asked or sent.
    void noPrinterAtAll() {
        // The default printer removed leaves the system without one.
        QVERIFY(guifixture::run(CUPS_SANDBOX, {"queue", cups_->dir(), "Privremeni", "raw"}));
        QVERIFY(lpadmin({"-d", "Privremeni"}));
        QVERIFY(lpadmin({"-x", "Privremeni"}));
        QCOMPARE(printers_.defaultPrinter(), QString());
        RecordingRawPrinter recorder;
        QCOMPARE(print(alfa2025({data().s1}), matrixOptions(QString()), &recorder),
                 PaymentOrderOutcome::Failed);
        QCOMPARE(ui_.texts("error"),
                 QStringList{"Nije izabran štampač. Štampač se bira na kartici \"Opcije\"."});
        QVERIFY(ui_.prompts.isEmpty());
        QVERIFY(recorder.jobs.isEmpty());
    }

    void noFirmNoOrders() {
        SpecSelection s = alfa2025({data().s1});
        s.filter.firm.reset();
        const int shown = wait_.timesShown();
        QCOMPARE(print(s, matrixOptions(matrix_)), PaymentOrderOutcome::Warned);
        QCOMPARE(ui_.shown.size(), 1);
        QCOMPARE(ui_.shown.first().kind, QStringLiteral("warning"));
        QCOMPARE(ui_.shown.first().text,
                 QStringLiteral("Ukoliko želite štampati virmane, morate izabrati firmu!"));
        QCOMPARE(wait_.timesShown(), shown);
    }

    // A printer kind that is neither matrix nor laser prints nothing.
    void unknownPrinterKind() {
        RecordingRawPrinter recorder;
        PaymentOrderOptions o = matrixOptions(matrix_);
        o.printerKind = 2;
        ui_.answerInput("2");
        QCOMPARE(print(alfa2025({data().s1}), o, &recorder), PaymentOrderOutcome::Nothing);
        QVERIFY(recorder.jobs.isEmpty());
        QCOMPARE(ui_.dialogsRun, 0);
    }

    // A statement the engine refuses reaches the caller; the wait window
    // goes away and no statement is left running.
    void databaseError_data() { addEngineRows(); }
    void databaseError() {
        FETCH_ENGINE(server);
        QVERIFY(use(server));
        DocumentDb broken(server);
        broken.db.exec("ALTER TABLE banke RENAME TO banke_x");
        Database database;
        broken.db.open(database);
        SpecDocumentsStore store(database);
        RecordingRawPrinter recorder;
        PaymentOrderContext c{ui_,   printers_,   clock_, broken.db.dir(),
                              store, mainReport_, wait_,  recorder};
        SpecSelection s = alfa2025({broken.s1});
        QVERIFY_THROWS_EXCEPTION(DbError, printPaymentOrders(c, s, matrixOptions(matrix_)));
        QVERIFY(!statementRunning(database));
        QVERIFY(ui_.prompts.isEmpty());
        QVERIFY(recorder.jobs.isEmpty());
    }
};

TALIRO_TEST(TstPaymentOrders)
#include "tst_paymentorders.moc"
