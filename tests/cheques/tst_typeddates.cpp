#include "ChequesTab.h"
#include "FilterBox.h"
#include "JulianDate.h"
#include "NumberEdit.h"
#include "RegisterView.h"
#include "TestApp.h"
#include "TestMain.h"
#include "Typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Dates typed as a user types them, into every date field of the cheque
// register: the cheque dialog, the series dialog and the list's filter.
namespace {

const QString kAccount = QStringLiteral("160-0000000123456-54");

// Three cheques of Alfa received and due on 14, 15 and 16 January 2027
// ("D14", "D15", "D16"); the tab filled as at a start on 15 March 2025.
struct Register {
    TestApp app;
    int alfa = 0, ac = 0, b160 = 0;
    std::unique_ptr<ChequesTab> tab;

    Register() {
        alfa = app.db.addFirm("Alfa");
        ac = app.db.addUnit(alfa, "Alfa centar", "AC");
        b160 = app.db.addBank("Banka 160", "908-16001-87");
        for (int day = 14; day <= 16; ++day) {
            const QString iso = QDate(2027, 1, day).toString(Qt::ISODate);
            app.db.addCheque(alfa, ac, b160, 1000, iso, iso, "D" + QString::number(day), kAccount);
        }
        app.options.remembered.firm = alfa;
        app.options.remembered.unit = ac;
        tab = std::make_unique<ChequesTab>(app.chequesServices());
        tab->setInitialDates(app.clock.today());
        app.boundary.run([this] { tab->fillFilters(); });
    }
    // The stored date (d_prijema or d_dospeca) of the cheque with `serial`.
    QDate stored(const QString& column, const QString& serial) const {
        return julian::fromNumber(
            app.db.scalar("select " + column + " from cekovi where ser_br='" + serial + "'")
                .toDouble());
    }
    QStringList listed() const {
        QStringList out;
        for (int r = 0; r < tab->listModel().rowCount(); ++r)
            out << tab->listModel().text(r, 1);
        out.sort();
        return out;
    }
};

void showActive(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    if (!QTest::qWaitForWindowActive(&w))
        FakeInteraction::answerProblem("the window did not become active");
}

// Types `typed` into the date field `name` of a shown dialog, as the user
// does after moving there; with `enter`, Enter then moves on to the next
// field.
QDateEdit* typeDate(QDialog& d, const QString& name, const QString& typed, bool enter) {
    showActive(d);
    auto* field = d.findChild<QDateEdit*>(name);
    field->setFocus(Qt::TabFocusReason);
    typing::typeText(field, typed);
    if (enter) {
        QTest::keyClick(field, Qt::Key_Return);
        if (field->hasFocus())
            FakeInteraction::answerProblem("Enter did not move on");
    }
    return field;
}

// Presses OK; a dialog that refuses the date keeps the text as typed (in
// `left`) and is closed.
void pressOk(QDialog& d, QDateEdit* field, QString& left) {
    d.findChild<QPushButton*>("okButton")->click();
    left = field->text();
    if (d.result() != QDialog::Accepted)
        d.findChild<QPushButton*>("closeButton")->click();
}

} // namespace

class TstChequeDates : public QObject {
    Q_OBJECT
private slots:
    // Typed, then OK: the cheque is stored with the typed date, or the text
    // is refused and kept, and nothing is stored. The date of receipt is
    // typed and OK pressed at once; the due dates are left with Enter first,
    // as the user moves on through the dialog.
    void chequeDialogs_data() { typing::addDateRows({"receivedEdit", "dueEdit", "firstDueEdit"}); }
    void chequeDialogs() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QFETCH(QString, message);
        Register r;
        const bool series = field == QLatin1String("firstDueEdit");
        const bool enter = field != QLatin1String("receivedEdit");
        QString left;
        r.app.ui.answerDialog([&](QDialog& d) {
            d.findChild<FilterBox*>("bankBox")->selectById(r.b160);
            d.findChild<NumberEdit*>("iznos")->setValue(1000);
            d.findChild<QLineEdit*>("ser_br")->setText("N0000001");
            d.findChild<QLineEdit*>("br_rn")->setText(kAccount);
            d.findChild<QCheckBox*>("repeatCheck")->setChecked(false);
            if (series) {
                d.findChild<QPushButton*>("seriesButton")->click(); // the series dialog below
                if (d.result() != QDialog::Accepted)
                    d.findChild<QPushButton*>("closeButton")->click();
                return;
            }
            pressOk(d, typeDate(d, field, typed, enter), left);
        });
        if (series)
            r.app.ui.answerDialog(
                [&](QDialog& d) { pressOk(d, typeDate(d, field, typed, enter), left); });
        r.tab->findChild<QPushButton*>("addChequeButton")->click();

        QVERIFY2(r.app.ui.unexpected.isEmpty(), qPrintable(r.app.ui.unexpected.join('\n')));
        if (date.isValid()) {
            QCOMPARE(r.app.ui.texts(), QStringList());
            QCOMPARE(r.stored(field == QLatin1String("receivedEdit") ? "d_prijema" : "d_dospeca",
                              "N0000001"),
                     date);
        } else {
            QCOMPARE(r.app.ui.texts("warning"), QStringList{message});
            QCOMPARE(left, typed);
            QCOMPARE(r.app.db.scalar("select count(*) from cekovi").toInt(), 3);
        }
    }

    // Typed, then Enter: the list shows the cheques from or to the typed
    // date; text that is no date is refused, kept, and the list stays.
    void filters_data() {
        typing::addDateRows({"receivedFromEdit", "receivedToEdit", "dueFromEdit", "dueToEdit"});
    }
    void filters() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QFETCH(QString, message);
        Register r;
        for (const char* from : {"receivedFromEdit", "dueFromEdit"})
            r.tab->findChild<QDateEdit*>(from)->setDate(QDate(2000, 1, 1));
        for (const char* to : {"receivedToEdit", "dueToEdit"})
            r.tab->findChild<QDateEdit*>(to)->setDate(QDate(2030, 12, 31));
        const QStringList all{"D14", "D15", "D16"};
        QCOMPARE(r.listed(), all);
        showActive(*r.tab);
        auto* edit = r.tab->findChild<QDateEdit*>(field);
        edit->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(edit->hasFocus());
        typing::typeText(edit, typed);
        QTest::keyClick(edit, Qt::Key_Enter);

        QVERIFY2(r.app.ui.unexpected.isEmpty(), qPrintable(r.app.ui.unexpected.join('\n')));
        if (date.isValid()) {
            QCOMPARE(edit->date(), date);
            const bool from = field.contains(QLatin1String("From"));
            QStringList expected;
            for (int day = 14; day <= 16; ++day)
                if (from ? QDate(2027, 1, day) >= date : QDate(2027, 1, day) <= date)
                    expected << "D" + QString::number(day);
            QCOMPARE(r.listed(), expected);
            QCOMPARE(r.app.ui.texts(), QStringList());
        } else {
            QCOMPARE(r.app.ui.texts("warning"), QStringList{message});
            QCOMPARE(edit->text(), typed);
            QCOMPARE(r.listed(), all);
        }
    }
};

TALIRO_TEST(TstChequeDates)
#include "tst_typeddates.moc"
