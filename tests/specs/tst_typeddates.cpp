#include "SpecFixture.h"
#include "TestMain.h"
#include "Typing.h"

#include <QApplication>
#include <QTest>

// Dates typed as a user types them, into every date field of the
// specifications: the creation dialog and the list's filter.
namespace {

// Alfa's cheques on Intesa due on 14, 15 and 16 January 2027, of 1, 10 and
// 100 dinars; "Prijemna banka" receives.
struct Specs : SpecFixture {
    int alfa, intesa, nbs;
    Specs() {
        alfa = app.db.addFirm("Alfa");
        intesa = app.db.addBank("Intesa");
        nbs = app.db.addBank("Prijemna banka");
        const int unit = app.db.addUnit(alfa, "Centar", "P1");
        double amount = 1;
        for (int day = 14; day <= 16; ++day, amount *= 10)
            app.db.addCheque(alfa, unit, intesa, amount, "2025-01-05",
                             QDate(2027, 1, day).toString(Qt::ISODate));
    }
    // The value of the cheques due from `from` to `to`.
    static double dueBetween(const QDate& from, const QDate& to) {
        double sum = 0, amount = 1;
        for (int day = 14; day <= 16; ++day, amount *= 10)
            if (QDate(2027, 1, day) >= from && QDate(2027, 1, day) <= to)
                sum += amount;
        return sum;
    }
};

void showActive(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    if (!QTest::qWaitForWindowActive(&w))
        FakeInteraction::answerProblem("the window did not become active");
}

QDate storedDate(const QVariant& v) {
    return julian::fromNumber(v.toDouble());
}

} // namespace

class TstSpecDates : public QObject {
    Q_OBJECT
private slots:
    // Typed, then OK at once: the run takes the typed date (the cheques of
    // the period, the date and due date of the specifications), or the text
    // is refused, kept, and nothing is created.
    void creationDialog_data() {
        typing::addDateRows({"dueFromEdit", "dueToEdit", "createdEdit", "orderDueEdit"});
    }
    void creationDialog() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QFETCH(QString, message);
        Specs f;
        f.tab->activate();
        // Shown before typing: other days, months and years than the typed ones.
        const QDate first(2026, 12, 1), last(2027, 2, 28);
        QString left;
        f.app.ui.answerDialog([&](QDialog& d) {
            d.findChild<FilterBox*>("firmBox")->selectById(f.alfa);
            d.findChild<FilterBox*>("receivingBankBox")->selectById(f.nbs);
            d.findChild<QDateEdit*>("dueFromEdit")->setDate(first);
            d.findChild<QDateEdit*>("dueToEdit")->setDate(last);
            d.findChild<QDateEdit*>("createdEdit")->setDate(QDate(2028, 3, 1));
            d.findChild<QDateEdit*>("orderDueEdit")->setDate(QDate(2028, 3, 2));
            showActive(d);
            auto* edit = d.findChild<QDateEdit*>(field);
            edit->setFocus(Qt::TabFocusReason);
            typing::typeText(edit, typed);
            d.findChild<QPushButton*>("okButton")->click();
            left = edit->text();
            if (d.result() != QDialog::Accepted)
                d.findChild<QPushButton*>("closeButton")->click();
        });
        f.button("createSpecificationsButton")->click();

        QVERIFY2(f.app.ui.unexpected.isEmpty(), qPrintable(f.app.ui.unexpected.join('\n')));
        if (!date.isValid()) {
            QCOMPARE(f.app.ui.texts("warning"), QStringList{message});
            QCOMPARE(left, typed);
            QCOMPARE(f.count("select count(*) from specifikacije"), 0);
            return;
        }
        const double value = field == QLatin1String("dueFromEdit") ? Specs::dueBetween(date, last)
                             : field == QLatin1String("dueToEdit") ? Specs::dueBetween(first, date)
                                                                   : Specs::dueBetween(first, last);
        QCOMPARE(f.app.ui.texts("warning"),
                 value == 0 ? QStringList{"Za zadatu firmu i period dospeća čekova, ne postoje "
                                          "čekovi!"}
                            : QStringList{});
        const QVariantList spec = f.app.db
                                      .rows("select coalesce(sum(vrednost),0),min(datum),"
                                            "min(dospece) from specifikacije")
                                      .value(0);
        QCOMPARE(spec[0].toDouble(), value);
        if (field == QLatin1String("createdEdit"))
            QCOMPARE(storedDate(spec[1]), date);
        else if (field == QLatin1String("orderDueEdit"))
            QCOMPARE(storedDate(spec[2]), date);
    }

    // Typed, then the Filter button, which leaves the focus in the field:
    // the list shows the specifications from or to the typed date; text that
    // is no date is refused, kept, and the list stays.
    void filters_data() { typing::addDateRows({"dateFromEdit", "dateToEdit"}); }
    void filters() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QFETCH(QString, message);
        Specs f;
        for (int day = 14; day <= 16; ++day)
            f.addSpec(day, f.alfa, f.intesa, f.nbs, QDate(2027, 1, day).toString(Qt::ISODate), 1);
        f.app.options.autoFil = false;
        f.tab->activate();
        f.date("dateFromEdit")->setDate(QDate(2000, 1, 1));
        f.date("dateToEdit")->setDate(QDate(2030, 12, 31));
        auto* filter = f.tab->findChild<QToolButton*>("filterButton");
        filter->click();
        const QStringList all{"14", "15", "16"};
        auto shown = [&] {
            QStringList numbers = f.numbers();
            numbers.sort();
            return numbers;
        };
        QCOMPARE(shown(), all);
        showActive(*f.tab);
        QDateEdit* edit = f.date(qPrintable(field));
        edit->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(edit->hasFocus());
        typing::typeText(edit, typed);
        filter->click();

        QVERIFY2(f.app.ui.unexpected.isEmpty(), qPrintable(f.app.ui.unexpected.join('\n')));
        if (date.isValid()) {
            QCOMPARE(edit->date(), date);
            const bool from = field == QLatin1String("dateFromEdit");
            QStringList expected;
            for (int day = 14; day <= 16; ++day)
                if (from ? QDate(2027, 1, day) >= date : QDate(2027, 1, day) <= date)
                    expected << QString::number(day);
            QCOMPARE(shown(), expected);
            QCOMPARE(f.app.ui.texts(), QStringList());
        } else {
            QCOMPARE(f.app.ui.texts("warning"), QStringList{message});
            QCOMPARE(edit->text(), typed);
            QCOMPARE(shown(), all);
        }
    }
};

TALIRO_TEST(TstSpecDates)
#include "tst_typeddates.moc"
