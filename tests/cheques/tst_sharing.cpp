#include "ChequesStore.h"
#include "ChequesTab.h"
#include "Database.h"
#include "DbError.h"
#include "ErrorBoundary.h"
#include "FilterBox.h"
#include "NumberEdit.h"
#include "PgServer.h"
#include "Query.h"
#include "SpecsTab.h"
#include "TestApp.h"
#include "TestMain.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <csignal>

namespace {

// Another program with its own connection to the same baza.db.
class Peer {
public:
    explicit Peer(const QString& dbPath, int busyTimeoutMs = 500) {
        process_.start(QStringLiteral(DB_PEER), {dbPath, QString::number(busyTimeoutMs)});
        if (!process_.waitForStarted(10000))
            qFatal("db_peer did not start");
    }
    ~Peer() {
        process_.write("quit\n");
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000))
            process_.kill();
    }
    // Sends commands without waiting for their answers.
    void send(const QStringList& commands) {
        for (const QString& c : commands)
            process_.write(c.toUtf8() + '\n');
    }
    // The next answer ("ok" or "error ..."), waiting as long as needed.
    QString answer(int timeoutMs = 20000) {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(timeoutMs))
                return QStringLiteral("no answer");
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    // Runs one command and returns its answer.
    QString run(const QString& command) {
        send({command});
        return answer();
    }

private:
    QProcess process_;
};

struct Office {
    TestApp app;
    int firm = 0, unit = 0, bank = 0;
    std::unique_ptr<ChequesTab> tab;

    explicit Office(bool server = false) : app(server) {
        firm = app.db.addFirm("Alfa");
        unit = app.db.addUnit(firm, "Alfa centar", "AC");
        bank = app.db.addBank("Banka 160", "908-16001-87");
        app.db.addCheque(firm, unit, bank, 1000, "2025-01-10", "2025-02-01", "S1");
        app.options.remembered.firm = firm;
        app.options.remembered.unit = unit;
        tab = std::make_unique<ChequesTab>(app.chequesServices());
        tab->setInitialDates(app.clock.today());
        // The tab shown: its boxes filled and its list loaded, as one handler.
        app.boundary.run([this] { tab->fillFilters(); });
    }
    QPushButton* button(const char* name) { return tab->findChild<QPushButton*>(name); }
    // A user's operation: the list reloaded with the filter button.
    void reload() { button("filterButton")->click(); }
    int listed() const { return tab->listModel().rowCount(); }
    int inFile(const QString& serial) {
        return app.db.scalar("select count(*) from cekovi where ser_br='" + serial + "'").toInt();
    }
    QString peerCheque(const QString& serial) const {
        return QStringLiteral("INSERT INTO cekovi (id_firme,id_radnje,id_banke,iznos,d_prijema,"
                              "d_dospeca,ser_br) VALUES (%1,%2,%3,700,2460686.5,2460686.5,'%4')")
            .arg(firm)
            .arg(unit)
            .arg(bank)
            .arg(serial);
    }
};

// The specification tab of an office on the server: one firm whose
// cheques at two drawee banks fall due in March, and a receiving bank.
struct SpecOffice {
    TestApp app{true};
    int firm = 0, unit = 0, drawee1 = 0, drawee2 = 0, receiving = 0;
    std::unique_ptr<SpecsTab> tab;

    SpecOffice() {
        firm = app.db.addFirm("Alfa");
        unit = app.db.addUnit(firm, "Alfa centar", "AC");
        drawee1 = app.db.addBank("Banka 160");
        drawee2 = app.db.addBank("Banka 205");
        receiving = app.db.addBank("Prijemna banka");
        app.db.addCheque(firm, unit, drawee1, 1000, "2025-02-10", "2025-03-05", "S1");
        app.db.addCheque(firm, unit, drawee2, 700, "2025-02-11", "2025-03-06", "S2");
        tab = std::make_unique<SpecsTab>(app.specsServices());
        tab->setInitialDates(app.clock.today());
        // The program has worked on the register before (another tab was
        // shown): its connection is open, and idle.
        app.boundary.run([this] { app.firms.firmEntries(); });
    }
    ~SpecOffice() { tab.reset(); }
    // The user opens the tab, as the main window shows it.
    void open() {
        app.boundary.run([this] { tab->activate(); });
    }
    FilterBox* box(const char* name) const { return tab->findChild<FilterBox*>(name); }
    // The entries of the firm, drawee and receiving-bank boxes.
    int entries() const {
        return box("firmFilter")->count() + box("draweeFilter")->count() +
               box("receivingBankFilter")->count();
    }
    int count(const QString& sql) const { return app.db.scalar(sql).toInt(); }
    // Fills the creation dialog with the March run.
    void fillCreation(QDialog& d) const {
        d.findChild<FilterBox*>("firmBox")->selectById(firm);
        d.findChild<FilterBox*>("receivingBankBox")->selectById(receiving);
        d.findChild<QDateEdit*>("dueFromEdit")->setDate(QDate(2025, 3, 1));
        d.findChild<QDateEdit*>("dueToEdit")->setDate(QDate(2025, 3, 31));
    }
    // The dialog still holds the March run.
    bool holdsCreation(QDialog& d) const {
        return d.findChild<FilterBox*>("firmBox")->selectedId() == firm &&
               d.findChild<FilterBox*>("receivingBankBox")->selectedId() == receiving &&
               d.findChild<QDateEdit*>("dueFromEdit")->date() == QDate(2025, 3, 1) &&
               d.findChild<QDateEdit*>("dueToEdit")->date() == QDate(2025, 3, 31);
    }
};

const QString kUnreachable = QStringLiteral("nije dostupan");
const QString kLost = QStringLiteral("Veza sa serverom baze je prekinuta.");

void fill(QDialog& d, int bank, const QString& serial) {
    d.findChild<FilterBox*>("bankBox")->selectById(bank);
    d.findChild<NumberEdit*>("iznos")->setValue(1500);
    d.findChild<QLineEdit*>("ser_br")->setText(serial);
    d.findChild<QLineEdit*>("br_rn")->setText("160-0000000123456-54");
}

} // namespace

// The dialogs while baza.db is used by another program (a peer process) or
// the server is in trouble: each keeps what was typed until it can save.
class TstSharing : public QObject {
    Q_OBJECT
private slots:
    // A lock held longer than the program waits: the user is told in
    // Serbian, the dialog stays open with what was typed, and OK stores the
    // cheque once the file is free. The other program keeps its lock until
    // this test lets it commit, however long the wait takes.
    void longLockKeepsTheDialogOpen() {
        Office o;
        o.reload();
        Peer peer(o.app.db.path());
        bool refusedFirst = false, acceptedThen = false;
        o.app.ui.answerDialog([&](QDialog& d) {
            // The other program locks the file while the cheque is typed.
            peer.send({"BEGIN EXCLUSIVE", o.peerCheque("TAMO")});
            if (peer.answer() != "ok" || peer.answer() != "ok")
                FakeInteraction::answerProblem("the other program did not lock the file");
            fill(d, o.bank, "OVDE");
            d.findChild<QPushButton*>("okButton")->click();
            refusedFirst = d.result() != QDialog::Accepted &&
                           d.findChild<QLineEdit*>("ser_br")->text() == "OVDE" &&
                           d.findChild<NumberEdit*>("iznos")->value() == 1500;
            // Only now the other program commits and lets go of the file.
            if (peer.run("COMMIT") != "ok")
                FakeInteraction::answerProblem("the other program did not commit");
            d.findChild<QPushButton*>("okButton")->click();
            acceptedThen = d.result() == QDialog::Accepted;
        });
        o.button("addChequeButton")->click();
        QVERIFY2(o.app.ui.unexpected.isEmpty(), qPrintable(o.app.ui.unexpected.join(" | ")));
        QVERIFY(refusedFirst);
        QVERIFY(acceptedThen);
        QCOMPARE(o.app.ui.texts(), QStringList{ErrorBoundary::kBusyMessage});
        QCOMPARE(o.inFile("OVDE"), 1);
        QCOMPARE(o.inFile("TAMO"), 1);
        QCOMPARE(o.listed(), 2);
    }

    // On a server: another user holds the cheque saves longer than the
    // program waits, or the connection is lost as the cheque is saved. The
    // user is warned (no question about ending the program), the dialog
    // keeps what was typed, and OK stores the cheque once, when the server
    // lets it. A server that restarts while the cheque is typed is not
    // noticed at all: OK connects again and stores it.
    void serverTroubleKeepsTheDialogOpen_data() {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<QString>("told");
        QTest::newRow("another user holds the saves") << "lock"
                                                      << "Drugi korisnik upravo menja";
        QTest::newRow("the connection is lost as it saves") << "lost"
                                                            << "Veza sa serverom baze je prekinuta";
        QTest::newRow("the server restarts while it is typed") << "restart" << QString();
    }
    void serverTroubleKeepsTheDialogOpen() {
        FETCH_SERVER();
        QFETCH(QString, trouble);
        QFETCH(QString, told);
        Office o(true);
        o.reload();
        Database other(o.app.db.settings());
        if (trouble == "lost") // the server ends this program's session at the insert
            PgServer::query(o.app.db.settings(),
                            "create function prekid() returns trigger language plpgsql as $$ "
                            "begin perform pg_terminate_backend(pg_backend_pid()); return new; "
                            "end $$; create trigger prekid after insert on cekovi for each row "
                            "execute function prekid()");
        bool refusedFirst = false, acceptedThen = false;
        o.app.ui.answerDialog([&](QDialog& d) {
            fill(d, o.bank, "OVDE");
            if (trouble == "restart" && !PgServer::instance()->restart())
                FakeInteraction::answerProblem("the server did not restart");
            if (trouble == "lock")
                other.lockForUpdate(ChequesStore::kSaveLock);
            d.findChild<QPushButton*>("okButton")->click();
            refusedFirst = d.result() != QDialog::Accepted &&
                           d.findChild<QLineEdit*>("ser_br")->text() == "OVDE" &&
                           d.findChild<NumberEdit*>("iznos")->value() == 1500;
            if (trouble == "lock")
                other.rollback();
            if (trouble == "lost")
                PgServer::query(o.app.db.settings(), "drop trigger prekid on cekovi");
            if (refusedFirst)
                d.findChild<QPushButton*>("okButton")->click();
            acceptedThen = d.result() == QDialog::Accepted;
        });
        o.button("addChequeButton")->click();
        QVERIFY2(o.app.ui.unexpected.isEmpty(), qPrintable(o.app.ui.unexpected.join(" | ")));
        QCOMPARE(refusedFirst, !told.isEmpty());
        QVERIFY(acceptedThen);
        if (told.isEmpty()) {
            QVERIFY2(o.app.ui.shown.isEmpty(), qPrintable(o.app.ui.texts().join(" | ")));
        } else {
            QCOMPARE(o.app.ui.shown.size(), 1);
            QCOMPARE(o.app.ui.shown.first().kind, QStringLiteral("warning"));
            QVERIFY2(o.app.ui.texts().first().contains(told), qPrintable(o.app.ui.texts().first()));
        }
        QCOMPARE(o.inFile("OVDE"), 1);
        o.reload();
        QCOMPARE(o.listed(), 2);
    }

    // The server restarts or is down while the specification tab is opened
    // or filtered. A restart is not noticed at all: the first action
    // connects again and works. A server that is down is told once, in the
    // program's words with libpq's text only as the detail; the first action
    // once it is back fills the boxes the failed opening left empty. Either
    // way the creation dialog then offers every firm and bank.
    void specificationTabAfterServerTrouble_data() {
        QTest::addColumn<QString>("trouble");
        QTest::newRow("restart before the tab opens") << "restart, open";
        QTest::newRow("restart before filtering") << "open, restart, filter";
        QTest::newRow("down as the tab opens, filter when back") << "down, open, up, filter";
    }
    void specificationTabAfterServerTrouble() {
        FETCH_SERVER();
        QFETCH(QString, trouble);
        SpecOffice o;
        std::unique_ptr<ServerDown> down;
        for (const QString& step : trouble.split(", ")) {
            if (step == "restart")
                QVERIFY(PgServer::instance()->restart());
            else if (step == "down")
                QVERIFY((down = std::make_unique<ServerDown>())->stopped());
            else if (step == "up")
                QVERIFY(down->end());
            else if (step == "open")
                o.open();
            else if (step == "filter")
                o.tab->findChild<QToolButton*>("filterButton")->click();
        }
        QVERIFY2(o.app.ui.unexpected.isEmpty(), qPrintable(o.app.ui.unexpected.join(" | ")));
        if (down) {
            QCOMPARE(o.app.ui.shown.size(), 1);
            QCOMPARE(o.app.ui.shown.first().kind, QStringLiteral("warning"));
            const QString text = o.app.ui.texts().first();
            QVERIFY2(text.startsWith("Server baze ") && text.contains(kUnreachable) &&
                         text.contains("\n\nDetalji: ") &&
                         text.indexOf("Detalji: ") < text.indexOf("connection to server"),
                     qPrintable(text));
        } else {
            QVERIFY2(o.app.ui.shown.isEmpty(), qPrintable(o.app.ui.texts().join(" | ")));
        }
        // "<sve>" and the one firm; "<sve>" and the three banks, twice.
        QCOMPARE(o.entries(), 2 + 4 + 4);
        QVector<FilterBox::Entry> firms, banks;
        o.app.ui.answerDialog([&](QDialog& d) {
            firms = d.findChild<FilterBox*>("firmBox")->entries();
            banks = d.findChild<FilterBox*>("receivingBankBox")->entries();
            d.reject();
        });
        o.tab->findChild<QPushButton*>("createSpecificationsButton")->click();
        QCOMPARE(firms, o.box("firmFilter")->entries());
        QCOMPARE(banks.size(), 4);
    }

    // The server restarts while the creation dialog is open, the connection
    // is lost half-way through the run, or the server is down at OK. A
    // restart goes unnoticed; otherwise the user is warned (no question
    // about going on, which could not work), nothing of the run is stored,
    // and the dialog stays open with what was chosen, so OK creates the
    // specifications once the server lets it.
    void creationKeepsTheDialogOnServerTrouble_data() {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<QString>("told");
        QTest::newRow("the server restarts") << "restart" << QString();
        QTest::newRow("the connection is lost half-way") << "lost" << kLost;
        QTest::newRow("the server is down") << "down" << kUnreachable;
    }
    void creationKeepsTheDialogOnServerTrouble() {
        FETCH_SERVER();
        QFETCH(QString, trouble);
        QFETCH(QString, told);
        SpecOffice o;
        o.open();
        if (trouble == "lost") // the server ends this program's session after the first insert
            PgServer::query(o.app.db.settings(),
                            "create function prekid() returns trigger language plpgsql as $$ "
                            "begin perform pg_terminate_backend(pg_backend_pid()); return new; "
                            "end $$; create trigger prekid after insert on specifikacije for each "
                            "row execute function prekid()");
        std::unique_ptr<ServerDown> down;
        int firstResult = -1, secondResult = -1;
        bool kept = false;
        int specsAfterFailure = -1;
        o.app.ui.answerDialog([&](QDialog& d) {
            o.fillCreation(d);
            if (trouble == "restart" && !PgServer::instance()->restart())
                FakeInteraction::answerProblem("the server did not restart");
            if (trouble == "down" && !(down = std::make_unique<ServerDown>())->stopped())
                FakeInteraction::answerProblem("the server did not stop");
            d.findChild<QPushButton*>("okButton")->click();
            firstResult = d.result();
            if (firstResult == QDialog::Accepted)
                return;
            kept = o.holdsCreation(d);
            if (down && !down->end())
                FakeInteraction::answerProblem("the server did not start again");
            specsAfterFailure = o.count("select count(*) from specifikacije");
            if (trouble == "lost")
                PgServer::query(o.app.db.settings(), "drop trigger prekid on specifikacije");
            d.findChild<QPushButton*>("okButton")->click();
            secondResult = d.result();
        });
        o.tab->findChild<QPushButton*>("createSpecificationsButton")->click();
        QVERIFY2(o.app.ui.unexpected.isEmpty(), qPrintable(o.app.ui.unexpected.join(" | ")));
        QVERIFY(o.app.ui.texts("question").isEmpty());
        if (told.isEmpty()) {
            QCOMPARE(firstResult, int(QDialog::Accepted));
            QCOMPARE(o.app.ui.texts(),
                     QStringList{"Uspešno ste izvršili kreiranje specifikacija."});
        } else {
            QCOMPARE(firstResult, int(QDialog::Rejected));
            QVERIFY(kept);
            QCOMPARE(specsAfterFailure, 0);
            QCOMPARE(secondResult, int(QDialog::Accepted));
            QCOMPARE(o.app.ui.shown.size(), 2);
            QCOMPARE(o.app.ui.shown[0].kind, QStringLiteral("warning"));
            QVERIFY2(o.app.ui.shown[0].text.contains(told), qPrintable(o.app.ui.shown[0].text));
            QCOMPARE(o.app.ui.shown[1].text,
                     QStringLiteral("Uspešno ste izvršili kreiranje specifikacija."));
        }
        QCOMPARE(o.count("select count(*) from specifikacije"), 2);
        QCOMPARE(o.count("select count(*) from cekovi where realizovano"), 2);
        QCOMPARE(o.tab->specModel().rowCount(), 2);
    }

    // A cheque's save waits for the server: a statement that runs on and on
    // (a slow trigger), or a server process that stopped answering at all
    // (kill -STOP: its cancel request cannot reach it either). After a
    // moment the window with "Prekini" comes up over the cheque dialog;
    // stopping there fails the save with its own message, nothing is
    // stored, the dialog keeps what was typed, and OK saves it once the
    // server answers again.
    void longWaitCanBeStopped_data() {
        QTest::addColumn<QString>("hang");
        QTest::newRow("a slow statement") << "slow";
        QTest::newRow("the server's process stopped") << "stopped";
    }
    void longWaitCanBeStopped() {
        FETCH_SERVER();
        QFETCH(QString, hang);
        Office o(true);
        o.reload();
        const ConnectionSettings s = o.app.db.settings();
        if (hang == "slow")
            PgServer::query(s, "create function spora() returns trigger language plpgsql as $$ "
                               "begin perform pg_sleep(600); return new; end $$; create trigger "
                               "spora before insert on cekovi for each row execute function "
                               "spora()");
        const QList<QVariantList> sessions = PgServer::query(
            s, "select pid from pg_stat_activity where application_name = 'TALIRO' and "
               "datname = current_database()");
        QCOMPARE(sessions.size(), 1);
        const pid_t backend = pid_t(sessions.first().first().toInt());
        // The user clicks "Prekini" as soon as the window shows.
        int stopClicks = 0;
        QString waitText;
        QTimer user;
        // How long the program went without handling events (the user's
        // clicks among them), from OK until the dialog gave its answer.
        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (sinceTick.isValid())
                longestGap = qMax(longestGap, sinceTick.elapsed());
            sinceTick.start();
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() != "serverWaitDialog" || !w->isVisible())
                    continue;
                auto* stop = w->findChild<QPushButton*>("stopWaitButton");
                if (stop && stop->isEnabled()) {
                    waitText = w->findChild<QLabel*>("serverWaitLabel")->text();
                    ++stopClicks;
                    stop->click();
                }
            }
        });
        user.start(50);
        int first = -1, second = -1;
        QString kept;
        o.app.ui.answerDialog([&](QDialog& d) {
            fill(d, o.bank, "OVDE");
            if (hang == "stopped")
                ::kill(backend, SIGSTOP);
            sinceTick.start();
            d.findChild<QPushButton*>("okButton")->click();
            first = d.result();
            qInfo("the window went without events for at most %lld ms", longestGap);
            kept = d.findChild<QLineEdit*>("ser_br")->text();
            if (hang == "stopped")
                ::kill(backend, SIGCONT);
            else
                PgServer::query(s, "drop trigger spora on cekovi");
            d.findChild<QPushButton*>("okButton")->click();
            second = d.result();
        });
        o.button("addChequeButton")->click();
        user.stop();
        QCOMPARE(stopClicks, 1);
        QVERIFY2(waitText.startsWith("Server baze još nije odgovorio"), qPrintable(waitText));
        QCOMPARE(first, int(QDialog::Rejected));
        QCOMPARE(kept, QStringLiteral("OVDE"));
        QCOMPARE(second, int(QDialog::Accepted));
        QVERIFY2(o.app.ui.unexpected.isEmpty(), qPrintable(o.app.ui.unexpected.join(" | ")));
        QCOMPARE(o.app.ui.shown.size(), 1);
        QCOMPARE(o.app.ui.shown.first().kind, QStringLiteral("warning"));
        QVERIFY2(o.app.ui.shown.first().text.startsWith(
                     "Čekanje na server baze je prekinuto na vaš zahtev."),
                 qPrintable(o.app.ui.shown.first().text));
        QCOMPARE(o.inFile("OVDE"), 1);
        QCOMPARE(o.listed(), 2);
    }
};

TALIRO_TEST(TstSharing)
#include "tst_sharing.moc"
