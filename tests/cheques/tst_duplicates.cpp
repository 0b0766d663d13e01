#include "ChequeDialog.h"
#include "ChequeSeriesDialog.h"
#include "ChequesTab.h"
#include "DbError.h"
#include "DuplicateWarning.h"
#include "FilterBox.h"
#include "JulianDate.h"
#include "NumberEdit.h"
#include "PgServer.h"
#include "RegisterView.h"
#include "TestApp.h"
#include "TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <sqlite3.h>

namespace {

const QString kAccount = QStringLiteral("160-0000000123456-54");

// A register holding one cheque, J0099998 on kAccount, of Alfa / Alfa
// centar; the tab shown, the remembered firm and unit Alfa's.
struct Office {
    TestApp app;
    int alfa = 0, beta = 0, ac = 0, b160 = 0, b205 = 0, earlier = 0;
    std::unique_ptr<ChequesTab> tab;

    Office() {
        alfa = app.db.addFirm("Alfa");
        beta = app.db.addFirm("Beta");
        ac = app.db.addUnit(alfa, "Alfa centar", "AC");
        b160 = app.db.addBank("Banka 160", "908-16001-87");
        b205 = app.db.addBank("Banka 205", "908-20501-00");
        earlier = app.db.addCheque(alfa, ac, b160, 1500, "2025-01-10", "2025-03-01", "J0099998",
                                   kAccount);
        app.options.remembered.firm = alfa;
        app.options.remembered.unit = ac;
        tab = std::make_unique<ChequesTab>(app.chequesServices());
        tab->setInitialDates(app.clock.today());
        app.boundary.run([this] { tab->fillFilters(); });
    }
    // Lets the test's own connection write.
    void release() { app.database.rollback(); }
    QStringList fileSerials() {
        QStringList out;
        for (const auto& row : app.db.rows("select ser_br from cekovi order by id"))
            out << row[0].toString();
        return out;
    }
    QStringList listSerials() {
        QStringList out;
        for (int r = 0; r < tab->listModel().rowCount(); ++r)
            out << tab->listModel().text(r, 1);
        return out;
    }
    QPushButton* button(const char* name) { return tab->findChild<QPushButton*>(name); }
};

// Fills the cheque dialog as a user would: bank 160, the amount, the serial
// number and the account.
void fill(QDialog& d, int bank, double amount, const QString& serial,
          const QString& account = kAccount) {
    d.findChild<FilterBox*>("bankBox")->selectById(bank);
    d.findChild<NumberEdit*>("iznos")->setValue(amount);
    d.findChild<QLineEdit*>("ser_br")->setText(serial);
    d.findChild<QLineEdit*>("br_rn")->setText(account);
}

// Presses OK in a filled cheque dialog; `closes` says whether it must close
// with OK. A dialog left open must keep what was typed, and is then closed.
void pressOk(QDialog& d, bool closes) {
    const QString serial = d.findChild<QLineEdit*>("ser_br")->text();
    const double amount = d.findChild<NumberEdit*>("iznos")->value();
    d.findChild<QPushButton*>("okButton")->click();
    if (closes != (d.result() == QDialog::Accepted))
        FakeInteraction::answerProblem(closes ? "the dialog stayed open" : "the dialog closed");
    if (!closes) {
        if (d.findChild<QLineEdit*>("ser_br")->text() != serial ||
            d.findChild<NumberEdit*>("iznos")->value() != amount)
            FakeInteraction::answerProblem("the dialog lost what was typed");
        d.findChild<QPushButton*>("closeButton")->click();
    }
}

// Shows the dialog as the active window, for keys and focus.
void showActive(QDialog& d) {
    d.show();
    QApplication::setActiveWindow(&d);
    if (!QTest::qWaitForWindowActive(&d))
        FakeInteraction::answerProblem("the dialog did not become active");
}

// The rows of the series preview, as "serial|due".
QStringList preview(QDialog& d) {
    QStringList out;
    auto* list = d.findChild<QTreeWidget*>("seriesList");
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(1) + '|' + list->topLevelItem(i)->text(2);
    return out;
}

// A series dialog answer: `count` cheques from `serial` due from `due`,
// looked at (`look`) before OK is pressed; `closes` as for pressOk.
FakeInteraction::DialogAnswer series(int count, const QString& serial, const QDate& due,
                                     bool closes, std::function<void(QDialog&)> look = {}) {
    return [=](QDialog& d) {
        d.findChild<QSpinBox*>("chequeCountSpin")->setValue(count);
        d.findChild<QDateEdit*>("firstDueEdit")->setDate(due);
        d.findChild<QLineEdit*>("ser_br")->setText(serial);
        if (look)
            look(d);
        d.findChild<QPushButton*>("okButton")->click();
        if (closes != (d.result() == QDialog::Accepted))
            FakeInteraction::answerProblem(closes ? "the series stayed open" : "the series closed");
        if (!closes)
            d.findChild<QPushButton*>("closeButton")->click();
    };
}

// A cheque dialog answer that fills the dialog and asks for a series; the
// cheque dialog must close exactly when the series was stored.
FakeInteraction::DialogAnswer chequeWithSeries(int bank, double amount, const QString& serial,
                                               bool stored) {
    return [=](QDialog& d) {
        fill(d, bank, amount, serial);
        d.findChild<QPushButton*>("seriesButton")->click();
        if (stored != (d.result() == QDialog::Accepted))
            FakeInteraction::answerProblem(stored ? "the cheque dialog stayed open"
                                                  : "the cheque dialog closed");
        if (!stored)
            d.findChild<QPushButton*>("closeButton")->click();
    };
}

using Setup = std::function<void(Office&)>;

} // namespace

Q_DECLARE_METATYPE(Setup)

// The register's lookup of a cheque already entered.
class TstDuplicateLookup : public QObject {
    Q_OBJECT
private slots:
    // Which stored cheques repeat the one asked about: blanks and letter
    // case do not count, nor how a valid account is written (accounts are
    // stored as typed while the account check is off); anything else does;
    // with or without the index.
    void matches_data() {
        QTest::addColumn<QString>("storedSerial");
        QTest::addColumn<QString>("storedAccount");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("found");
        const QList<std::tuple<const char*, QString, QString, QString, QString, bool>> rows = {
            {"the same", "J0099998", kAccount, "J0099998", kAccount, true},
            {"serial in small letters", "J0099998", kAccount, "j0099998", kAccount, true},
            {"stored in small letters", "ab12", kAccount, "AB12", kAccount, true},
            {"blanks in the serial", "J0099998", kAccount, " J 0099 998 ", kAccount, true},
            {"blanks stored", "J 0099998", kAccount, "J0099998", kAccount, true},
            {"blanks in the account", "J0099998", kAccount, "J0099998", " 160-0000000123456-54 ",
             true},
            {"letters in the account", "J1", "160-ab-54", "J1", "160-AB-54", true},
            {"another serial", "J0099998", kAccount, "J0099999", kAccount, false},
            {"another account", "J0099998", kAccount, "J0099998", "160-0000000123457-51", false},
            {"account in its short form", "J0099998", kAccount, "J0099998", "160-123456-54", true},
            {"short form stored", "J0099998", "160-12345-95", "J0099998", "160-0000000012345-95",
             true},
            {"dashes elsewhere", "J0099998", "160-123456-54", "J0099998", "1-6-0-1-2-3-4-5-6-5-4",
             true},
            {"no dashes, blanks", "J0099998", "16012345654", "J0099998", "160 123456 54", true},
            {"wrong control digits in another form", "J0099998", "160-123456-55", "J0099998",
             "160-0000000123456-55", false},
            {"a prefix of the serial", "J0099998", kAccount, "J009999", kAccount, false},
            // Letters beyond ASCII compare as typed, in the same case, on
            // both engines (the file's upper() knows ASCII letters alone).
            {"Serbian letters as stored", "čk 77", kAccount, "čk 77", kAccount, true},
            {"Serbian letters, blanks and ASCII case", "čk 77", kAccount, "čK77", kAccount, true},
            {"Serbian capitals as stored", "ŠĐ 1", kAccount, "ŠĐ1", kAccount, true},
            {"Serbian letter in the other case", "čk 77", kAccount, "Čk 77", kAccount, false},
        };
        QTest::addColumn<QString>("engine");
        for (const char* engine : {"index", "no index", "server"})
            for (const auto& [name, storedSerial, storedAccount, serial, account, found] : rows)
                QTest::addRow("%s, %s", name, engine)
                    << storedSerial << storedAccount << serial << account << found
                    << QString::fromLatin1(engine);
    }
    void matches() {
        QFETCH(QString, storedSerial);
        QFETCH(QString, storedAccount);
        QFETCH(QString, serial);
        QFETCH(QString, account);
        QFETCH(bool, found);
        QFETCH(QString, engine);
        const bool server = engine == QStringLiteral("server");
        if (server) {
            FETCH_SERVER();
        }
        TestApp app(server);
        if (engine == QStringLiteral("no index"))
            app.db.exec("DROP INDEX cekovi_ser_br");
        const int firm = app.db.addFirm("Alfa");
        app.db.addCheque(firm, -1, 1, 900, "2025-01-02", "2025-02-03", "OTHER", storedAccount);
        const int id = app.db.addCheque(firm, -1, 1, 1000, "2025-01-02", "2025-02-03", storedSerial,
                                        storedAccount);
        const auto hits = app.cheques.findDuplicates(account, {serial});
        QCOMPARE(hits.size(), size_t(found ? 1 : 0));
        if (found) {
            QCOMPARE(hits[0].id, id);
            QCOMPARE(hits[0].position, 0);
            QCOMPARE(hits[0].ser_br, storedSerial);
        }
    }

    // One statement for a whole series: each hit says which serial number
    // it repeats; the oldest comes first; the cheque being corrected is left
    // out. Every value read back is the stored cheque's.
    void seriesAndOwnCheque_data() { addEngineRows(); }
    void seriesAndOwnCheque() {
        FETCH_ENGINE(server);
        TestApp app(server);
        const int firm = app.db.addFirm("Alfa");
        const int unit = app.db.addUnit(firm, "Alfa centar", "AC");
        const int a = app.db.addCheque(firm, unit, 1, 1000, "2025-01-02", "2025-02-03", "A11");
        const int b = app.db.addCheque(firm, -1, 1, 2000, "2025-01-05", "2025-03-03", "a 13");
        const int c = app.db.addCheque(firm, unit, 1, 3000, "2025-01-06", "2025-04-03", "A11");
        app.db.exec(QStringLiteral("UPDATE cekovi SET realizovano=true, id_spec=4, "
                                   "d_realizacije=%1 WHERE id=%2")
                        .arg(julian::fromDate(QDate(2025, 2, 4)), 0, 'f', 1)
                        .arg(a));
        auto hits = app.cheques.findDuplicates(kAccount, {"A10", "A11", "A12", "A13"});
        QCOMPARE(hits.size(), size_t(3));
        QCOMPARE((QList<int>{hits[0].id, hits[1].id, hits[2].id}), (QList<int>{a, b, c}));
        QCOMPARE((QList<int>{hits[0].position, hits[1].position, hits[2].position}),
                 (QList<int>{1, 3, 1}));
        const EarlierCheque& first = hits[0];
        QCOMPARE(first.firma, QStringLiteral("Alfa"));
        QCOMPARE(first.jedinica, QStringLiteral("Alfa centar"));
        QCOMPARE(first.oznaka, QStringLiteral("AC"));
        QCOMPARE(first.d_prijema, QDate(2025, 1, 2));
        QCOMPARE(first.d_dospeca, QDate(2025, 2, 3));
        QCOMPARE(first.iznos, 1000.0);
        QVERIFY(first.realizovano);
        QCOMPARE(first.d_realizacije, QDate(2025, 2, 4));
        QCOMPARE(first.br_rn, kAccount);
        QVERIFY(!hits[1].realizovano);
        QCOMPARE(hits[1].jedinica, QString());

        hits = app.cheques.findDuplicates(kAccount, {"A11"}, a); // correcting a
        QCOMPARE(hits.size(), size_t(1));
        QCOMPARE(hits[0].id, c);
        QVERIFY(app.cheques.findDuplicates(kAccount, {}).empty());
    }

    // A new cheque, alone or in a series, gets the id of its own row, also
    // where a row with a higher id was written with its id (on a server the
    // new row's id then stays below it).
    void newChequesGetTheirOwnIds_data() { addEngineRows(); }
    void newChequesGetTheirOwnIds() {
        FETCH_ENGINE(server);
        TestApp app(server);
        const int firm = app.db.addFirm("Alfa");
        app.db.exec("insert into cekovi (id,id_firme,iznos,ser_br) values (100,1,1,'STARI')");
        Cheque c;
        c.id_firme = firm;
        c.iznos = 10;
        c.ser_br = "N1";
        c.d_prijema = QDate(2025, 3, 1);
        c.d_dospeca = QDate(2025, 4, 1);
        app.cheques.insert(c);
        std::vector<Cheque> series(2, c);
        series[0].ser_br = "N2";
        series[1].ser_br = "N3";
        app.cheques.insertSeries(series);
        for (const Cheque& stored : {c, series[0], series[1]}) {
            QCOMPARE(app.db.scalar(
                         QStringLiteral("select ser_br from cekovi where id=%1").arg(stored.id)),
                     QVariant(stored.ser_br));
            QCOMPARE(stored.firma, QStringLiteral("Alfa"));
        }
    }

    // Two office PCs on one server save the same cheque: the second one's
    // check waits for the first one's check and save (and is told to try
    // again while they run); once the first has saved, it finds that cheque.
    void checkAndSaveAreOneStepBetweenPCs() {
        FETCH_SERVER();
        TestApp first(true);
        Database secondDb;
        first.db.open(secondDb);
        ChequesStore second(secondDb);
        const int firm = first.db.addFirm("Alfa");
        QVERIFY(first.cheques.findDuplicates(kAccount, {"K1"}).empty());
        try {
            second.findDuplicates(kAccount, {"K1"});
            QFAIL("the second check must wait for the first check and save");
        } catch (const DbError& e) {
            QVERIFY2(e.isConflict(), qPrintable(e.message()));
        }
        secondDb.rollback();
        Cheque c;
        c.id_firme = firm;
        c.id_banke = 1;
        c.iznos = 100;
        c.ser_br = "K1";
        c.br_rn = kAccount;
        c.d_prijema = QDate(2025, 3, 1);
        c.d_dospeca = QDate(2025, 4, 1);
        first.cheques.insert(c);
        const auto hits = second.findDuplicates(kAccount, {"K1"});
        QCOMPARE(hits.size(), size_t(1));
        QCOMPARE(hits[0].id, c.id);
        secondDb.rollback();
    }

    // The engine finds the candidates through the index where the file has
    // it, and reads the table where it has not.
    void usesTheIndexWhenPresent() {
        TestApp app;
        app.cheques.findDuplicates(kAccount, {"J1", "J2"});
        const QString statement = app.cheques.lookupStatement();
        auto plan = [&] {
            QStringList steps;
            for (const auto& row : app.db.rows("EXPLAIN QUERY PLAN " + statement))
                steps << row.last().toString();
            return steps.join(" / ");
        };
        QVERIFY2(plan().contains("SEARCH C USING INDEX cekovi_ser_br"), qPrintable(plan()));
        app.database.rollback();
        app.db.exec("DROP INDEX cekovi_ser_br");
        QVERIFY2(plan().contains("SCAN C"), qPrintable(plan()));
    }

    // The question names the earlier cheque in the lists' formats.
    void questionText_data() {
        QTest::addColumn<int>("place");
        QTest::addColumn<bool>("realised");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        const QString facts = "Firma: Alfa\n"
                              "Jedinica: Alfa centar (AC)\n"
                              "Datum prijema: 10.01.2025.\n"
                              "Datum dospeća: 01.04.2025.\n"
                              "Iznos: 1,500.00 rsd\n";
        QTest::newRow("single cheque")
            << 0 << false << 1
            << "Ček sa ser.brojem \"j0099998\" i brojem računa \"160-0000000123456-54\" "
               "već postoji u evidenciji:\n\n" +
                   facts + "Realizovan: NE\n\nSigurno želite sačuvati ovaj ček?";
        QTest::newRow("cheque of a series, realised, twice")
            << 3 << true << 2
            << "Ček serije br. 3, ser.broj \"j0099998\", broj računa \"160-0000000123456-54\", "
               "već postoji u evidenciji:\n\n" +
                   facts +
                   "Realizovan: DA, na dan 20.04.2025.\n"
                   "(takvih čekova u evidenciji ima 2; prikazan je prvi uneti)\n\n"
                   "Sigurno želite sačuvati seriju i sa ovim čekom?";
    }
    void questionText() {
        QFETCH(int, place);
        QFETCH(bool, realised);
        QFETCH(int, count);
        QFETCH(QString, expected);
        Cheque cheque;
        cheque.ser_br = "j0099998";
        cheque.br_rn = kAccount;
        EarlierCheque e;
        e.firma = "Alfa";
        e.jedinica = "Alfa centar";
        e.oznaka = "AC";
        e.d_prijema = QDate(2025, 1, 10);
        e.d_dospeca = QDate(2025, 4, 1);
        e.iznos = 1500;
        e.realizovano = realised;
        e.d_realizacije = QDate(2025, 4, 20);
        QCOMPARE(duplicateQuestion(cheque, place, e, count), expected);
    }
};

// The warning when a cheque is saved, single or corrected.
class TstDuplicateWarning : public QObject {
    Q_OBJECT
private slots:
    // A new cheque repeating the earlier one: the question names it; Yes
    // saves, No keeps the dialog open with its fields and stores nothing.
    void newCheque_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes saves") << true;
        QTest::newRow("No keeps the dialog") << false;
    }
    void newCheque() {
        QFETCH(bool, yes);
        Office o;
        // The lookup takes the write lock for the save that follows; while
        // the question waits for the user, another program may write.
        QStringList peerWrites;
        o.app.ui.setBeforeWaiting([&] {
            o.app.database.endIdleTransaction();
            sqlite3* peer = nullptr;
            sqlite3_open_v2(o.app.db.path().toUtf8().constData(), &peer, SQLITE_OPEN_READWRITE,
                            nullptr);
            const int rc = sqlite3_exec(peer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            peerWrites << QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_exec(peer, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(peer);
        });
        o.app.ui.answerDialog([&](QDialog& d) {
            fill(d, o.b160, 1000, "j 0099998");
            yes ? o.app.ui.answerYes() : o.app.ui.answerNo();
            pressOk(d, yes);
        });
        o.button("addChequeButton")->click();
        QVERIFY2(o.app.ui.unexpected.isEmpty(), qPrintable(o.app.ui.unexpected.join('\n')));
        QCOMPARE(o.app.ui.shown.size(), 1);
        QCOMPARE(o.app.ui.shown[0].kind, QStringLiteral("question"));
        QCOMPARE(o.app.ui.shown[0].title, QStringLiteral("Provera"));
        QCOMPARE(o.app.ui.shown[0].buttons, QStringLiteral("YesNo"));
        // Enter typed on from the last field answers No.
        QCOMPARE(o.app.ui.shown[0].preselected, QStringLiteral("No"));
        QVERIFY(o.app.ui.shown[0].text.startsWith(
            "Ček sa ser.brojem \"j 0099998\" i brojem računa \"160-0000000123456-54\" već "
            "postoji u evidenciji:\n\nFirma: Alfa\nJedinica: Alfa centar (AC)\n"
            "Datum prijema: 10.01.2025.\nDatum dospeća: 01.03.2025.\nIznos: 1,500.00 rsd\n"
            "Realizovan: NE\n"));
        const QStringList expected =
            yes ? QStringList{"J0099998", "j 0099998"} : QStringList{"J0099998"};
        QCOMPARE(o.fileSerials(), expected);
        QCOMPARE(o.listSerials(), expected);
        // Before the dialog and before the question.
        QCOMPARE(peerWrites, QStringList(2, QString::fromUtf8(sqlite3_errstr(SQLITE_OK))));
    }

    // No question where nothing repeats, and none for the cheque itself
    // when it is corrected; a correction that makes it repeat another asks.
    void noQuestion_data() {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("account");
        QTest::newRow("another serial") << "J0099999" << kAccount;
        QTest::newRow("another account") << "J0099998"
                                         << "205-0009876543210-61";
    }
    void noQuestion() {
        QFETCH(QString, serial);
        QFETCH(QString, account);
        Office o;
        o.app.ui.answerDialog([&](QDialog& d) {
            fill(d, o.b160, 1000, serial, account);
            pressOk(d, true);
        });
        o.button("addChequeButton")->click();
        QVERIFY(o.app.ui.unexpected.isEmpty());
        QVERIFY(o.app.ui.shown.isEmpty());
        QCOMPARE(o.fileSerials().size(), 2);
    }

    void correction() {
        Office o;
        const int second = o.app.db.addCheque(o.alfa, o.ac, o.b160, 700, "2025-02-01", "2025-03-01",
                                              "K5", kAccount);
        o.release();
        o.button("filterButton")->click();
        QCOMPARE(o.listSerials(), QStringList({"J0099998", "K5"}));

        // The earlier cheque corrected, its serial and account unchanged.
        o.tab->list().selectOnly(0);
        o.app.ui.answerDialog([&](QDialog& d) {
            d.findChild<NumberEdit*>("iznos")->setValue(1600);
            QVERIFY(!d.findChild<QPushButton*>("seriesButton")->isVisibleTo(&d));
            pressOk(d, true);
        });
        o.button("correctChequeButton")->click();
        QVERIFY(o.app.ui.unexpected.isEmpty());
        QVERIFY(o.app.ui.shown.isEmpty());
        QCOMPARE(o.app.db.scalar("select iznos from cekovi where ser_br='J0099998'").toDouble(),
                 1600.0);

        // K5 corrected into the earlier cheque: asked about, No keeps it.
        o.tab->list().selectOnly(1);
        o.app.ui.answerNo();
        o.app.ui.answerDialog([&](QDialog& d) {
            d.findChild<QLineEdit*>("ser_br")->setText("j0099998");
            pressOk(d, false);
        });
        o.button("correctChequeButton")->click();
        QVERIFY(o.app.ui.unexpected.isEmpty());
        QCOMPARE(o.app.ui.texts("question").size(), 1);
        QVERIFY(o.app.ui.texts("question")[0].contains("Iznos: 1,600.00 rsd"));
        QCOMPARE(o.app.db.scalar(QString("select ser_br from cekovi where id=%1").arg(second))
                     .toString(),
                 QStringLiteral("K5"));
    }
};

// A customer's series of cheques entered from the cheque dialog.
class TstChequeSeries : public QObject {
    Q_OBJECT
private slots:
    // Stored in the file and shown in the list, every value as the dialog
    // and the series dialog gave it; the cheque dialog is done.
    void seriesStored() {
        Office o;
        QStringList shownPreview;
        QString shared;
        o.app.ui.answerDialog(chequeWithSeries(o.b205, 2500, "K0099998", true));
        o.app.ui.answerDialog(series(4, "K0099998", QDate(2025, 1, 31), true, [&](QDialog& d) {
            shownPreview = preview(d);
            shared = d.findChild<QLabel*>("sharedLabel")->text();
        }));
        o.button("addChequeButton")->click();
        QVERIFY2(o.app.ui.unexpected.isEmpty(), qPrintable(o.app.ui.unexpected.join('\n')));
        QVERIFY(o.app.ui.shown.isEmpty());
        QCOMPARE(shownPreview, QStringList({"K0099998|31.01.2025.", "K0099999|28.02.2025.",
                                            "K0100000|31.03.2025.", "K0100001|30.04.2025."}));
        const auto stored = o.app.db.rows(
            "select ser_br,d_dospeca,id_firme,id_radnje,id_banke,iznos,d_prijema,br_rn,"
            "realizovano from cekovi where id>" +
            QString::number(o.earlier) + " order by id");
        QCOMPARE(stored.size(), 4);
        const QList<QDate> dues{QDate(2025, 1, 31), QDate(2025, 2, 28), QDate(2025, 3, 31),
                                QDate(2025, 4, 30)};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(stored[i][0].toString(), shownPreview[i].section('|', 0, 0));
            QCOMPARE(stored[i][1].toDouble(), julian::fromDate(dues[i]));
            QCOMPARE(stored[i][2].toInt(), o.alfa);
            QCOMPARE(stored[i][3].toInt(), o.ac);
            QCOMPARE(stored[i][4].toInt(), o.b205);
            QCOMPARE(stored[i][5].toDouble(), 2500.0);
            QCOMPARE(stored[i][6].toDouble(), julian::fromDate(QDate(2025, 3, 15)));
            QCOMPARE(stored[i][7].toString(), kAccount);
            QCOMPARE(stored[i][8].toInt(), 0);
        }
        QCOMPARE(o.tab->listModel().rowCount(), 5);
        QStringList row;
        for (int c = 0; c < 9; ++c)
            row << o.tab->listModel().text(4, c);
        QCOMPARE(row, QStringList({"5.", "K0100001", kAccount, "Alfa", "AC", "15.03.2025.",
                                   "30.04.2025.", "2,500.00", "(  )"}));
        QCOMPARE(o.tab->listModel().row(4).cek.id,
                 o.app.db.scalar("select max(id) from cekovi").toInt());
        QCOMPARE(o.tab->listModel().row(1).cek.id, o.earlier + 1);
    }

    // Everything from the keyboard: Alt+S opens the series, Tab and Enter
    // move through it, Enter on OK stores it.
    void keyboardOnly() {
        Office o;
        o.app.ui.answerDialog([&](QDialog& d) {
            fill(d, o.b160, 1000, "M0000001");
            showActive(d);
            d.findChild<QLineEdit*>("br_rn")->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
            // A mnemonic clicks its button once the press has been shown.
            if (!QTest::qWaitFor([&] { return d.result() == QDialog::Accepted; }))
                FakeInteraction::answerProblem("the series was not stored");
        });
        o.app.ui.answerDialog([&](QDialog& d) {
            showActive(d);
            auto at = [&](const char* name) {
                return QApplication::focusWidget() &&
                       QApplication::focusWidget()->objectName() == QLatin1String(name);
            };
            auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
            if (!at("chequeCountSpin"))
                FakeInteraction::answerProblem("the series does not start at the count");
            QTest::keyClicks(QApplication::focusWidget(), "3"); // replaces the selected 2
            key(Qt::Key_Tab);                                   // to the first due date
            if (!at("firstDueEdit"))
                FakeInteraction::answerProblem("Tab did not reach the due date");
            key(Qt::Key_Return); // to the serial number
            if (!at("ser_br"))
                FakeInteraction::answerProblem("Enter did not reach the serial number");
            key(Qt::Key_Return); // to the preview
            key(Qt::Key_Return); // to OK
            if (!at("okButton"))
                FakeInteraction::answerProblem("Enter did not reach OK");
            key(Qt::Key_Return);
        });
        o.button("addChequeButton")->click();
        QVERIFY2(o.app.ui.unexpected.isEmpty(), qPrintable(o.app.ui.unexpected.join('\n')));
        QCOMPARE(o.fileSerials(), QStringList({"J0099998", "M0000001", "M0000002", "M0000003"}));
    }

    // Refused before the series dialog opens, as OK refuses a single cheque:
    // the amount outside the limits, an account that fails the bank check.
    void refusedBeforeTheSeries_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("amount above the limit")
            << 5000.5 << kAccount << "warning"
            << "Iznos čeka mora biti u opsegu od 500.00 do 5,000.00!";
        QTest::newRow("control digits wrong") << 1000.0 << "160-123456-55"
                                              << "error"
                                              << "Neispravan tekući račun!!!";
        QTest::newRow("account of another bank") << 1000.0 << "205-0009876543210-61"
                                                 << "error"
                                                 << "Uneti račun ne pripada izabranoj banci!";
    }
    void refusedBeforeTheSeries() {
        QFETCH(double, amount);
        QFETCH(QString, account);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        Office o;
        o.app.options.proveraBanke = true;
        o.app.ui.answerDialog([&](QDialog& d) {
            fill(d, o.b160, amount, "S1", account);
            d.findChild<QPushButton*>("seriesButton")->click();
            if (d.result() == QDialog::Accepted)
                FakeInteraction::answerProblem("the cheque dialog closed");
            d.findChild<QPushButton*>("closeButton")->click();
        });
        o.button("addChequeButton")->click();
        QVERIFY2(o.app.ui.unexpected.isEmpty(), qPrintable(o.app.ui.unexpected.join('\n')));
        QCOMPARE(o.app.ui.dialogsRun, 1); // no series dialog
        QCOMPARE(o.app.ui.texts(kind), QStringList{message});
        QCOMPARE(o.fileSerials(), QStringList{"J0099998"});
    }

    // With the bank check on, a good account goes into the series in its
    // canonical form.
    void accountCheckedForTheSeries() {
        Office o;
        o.app.options.proveraBanke = true;
        o.app.ui.answerDialog([&](QDialog& d) {
            fill(d, o.b160, 1000, "T1", "160-123456-54");
            d.findChild<QPushButton*>("seriesButton")->click();
        });
        o.app.ui.answerDialog(series(2, "T1", QDate(2025, 5, 1), true));
        o.button("addChequeButton")->click();
        QVERIFY(o.app.ui.unexpected.isEmpty());
        QCOMPARE(o.app.db.rows("select distinct br_rn from cekovi where ser_br like 'T%'"),
                 QList<QVariantList>{{kAccount}});
    }

    // The series repeats the earlier cheque in its third cheque: one
    // question names it; Yes stores the series, No keeps the series dialog
    // open and stores nothing.
    void duplicateInTheSeries_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void duplicateInTheSeries() {
        QFETCH(bool, yes);
        Office o;
        yes ? o.app.ui.answerYes() : o.app.ui.answerNo();
        o.app.ui.answerDialog(chequeWithSeries(o.b160, 1000, "J0099996", yes));
        o.app.ui.answerDialog(series(4, "j0099996", QDate(2025, 6, 30), yes));
        o.button("addChequeButton")->click();
        QVERIFY2(o.app.ui.unexpected.isEmpty(), qPrintable(o.app.ui.unexpected.join('\n')));
        const QStringList questions = o.app.ui.texts("question");
        QCOMPARE(questions.size(), 1);
        QVERIFY(questions[0].startsWith("Ček serije br. 3, ser.broj \"j0099998\", broj računa"));
        for (const FakeInteraction::Shown& s : o.app.ui.shown)
            if (s.kind == QStringLiteral("question"))
                QCOMPARE(s.preselected, QStringLiteral("No"));
        const QStringList expected =
            yes ? QStringList{"J0099998", "j0099996", "j0099997", "j0099998", "j0099999"}
                : QStringList{"J0099998"};
        QCOMPARE(o.fileSerials(), expected);
        QCOMPARE(o.listSerials(), expected);
    }

    // A failure half-way (a trigger refuses the fifth insert) leaves no
    // cheque of the series, in the file or the list, also once another
    // operation has committed since.
    void oneCommitOrNothing() {
        Office o;
        o.release();
        o.app.db.exec("CREATE TRIGGER refuse_fifth BEFORE INSERT ON cekovi "
                      "WHEN (select count(*) from cekovi) >= 5 "
                      "BEGIN SELECT RAISE(ABORT,'peti upis odbijen'); END");
        o.app.ui.answerDialog(chequeWithSeries(o.b160, 1000, "R01", false));
        o.app.ui.answerDialog(series(6, "R01", QDate(2025, 4, 15), false));
        o.button("addChequeButton")->click();
        QVERIFY2(o.app.ui.unexpected.isEmpty(), qPrintable(o.app.ui.unexpected.join('\n')));
        QCOMPARE(o.app.ui.texts("failure").size(), 1);
        QVERIFY(o.app.ui.texts("failure")[0].contains("peti upis odbijen"));
        QCOMPARE(o.fileSerials(), QStringList{"J0099998"});
        QCOMPARE(o.listSerials(), QStringList{"J0099998"});

        // Another cheque saved (a commit) brings none of the series along.
        o.app.ui.reset();
        o.app.ui.answerDialog([&](QDialog& d) {
            fill(d, o.b160, 1000, "POSLE");
            pressOk(d, true);
        });
        o.button("addChequeButton")->click();
        QVERIFY(o.app.ui.unexpected.isEmpty());
        QCOMPARE(o.fileSerials(), QStringList({"J0099998", "POSLE"}));
        QCOMPARE(o.listSerials(), QStringList({"J0099998", "POSLE"}));
    }

    // Closing the series dialog goes back to the cheque dialog as it was.
    void seriesClosed() {
        Office o;
        o.app.ui.answerDialog([&](QDialog& d) {
            fill(d, o.b160, 1000, "Z7");
            d.findChild<QPushButton*>("seriesButton")->click();
            if (d.result() == QDialog::Accepted ||
                d.findChild<QLineEdit*>("ser_br")->text() != "Z7")
                FakeInteraction::answerProblem("the cheque dialog did not stay as it was");
            pressOk(d, true); // and saved as a single cheque
        });
        o.app.ui.answerDialog(
            [](QDialog& d) { d.findChild<QPushButton*>("closeButton")->click(); });
        o.button("addChequeButton")->click();
        QVERIFY(o.app.ui.unexpected.isEmpty());
        QCOMPARE(o.fileSerials(), QStringList({"J0099998", "Z7"}));
    }
};

TALIRO_TEST(TstDuplicateLookup)
TALIRO_TEST(TstDuplicateWarning)
TALIRO_TEST(TstChequeSeries)

#include "tst_duplicates.moc"
