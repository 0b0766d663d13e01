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

} // namespace

// The warning when a cheque is saved from the dialog.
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
};

// A customer's series of cheques entered from the cheque dialog.
class TstChequeSeries : public QObject {
    Q_OBJECT
private slots:
    // Stored in the file, every value as the dialog and the series dialog
    // gave it (the series dialog takes the cheque dialog's values); the
    // cheque dialog is done.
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
        QCOMPARE(shared, QStringLiteral("Firma: Alfa, jedinica: Alfa centar\nBanka: Banka 205, "
                                        "broj računa: 160-0000000123456-54\nIznos čeka: "
                                        "2,500.00 rsd, datum prijema: 15.03.2025."));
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

TALIRO_TEST(TstDuplicateWarning)
TALIRO_TEST(TstChequeSeries)

#include "tst_duplicates.moc"
