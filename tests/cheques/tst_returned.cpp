// Cheques the bank returned unpaid: the rules, the store on both engines, the
// operations and the follow-up register's controller, without a display.

#include "ChequesStore.h"
#include "DbError.h"
#include "ErrorBoundary.h"
#include "Format.h"
#include "JulianDate.h"
#include "PgServer.h"
#include "ReturnActions.h"
#include "ReturnRules.h"
#include "ReturnedChequesStore.h"
#include "ReturnedRegister.h"
#include "ScriptedForms.h"
#include "ScriptedInteraction.h"
#include "SpecRegister.h"
#include "SpecsStore.h"
#include "TestMain.h"
#include "TestSession.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QProcess>
#include <QTest>
#include <deque>
#include <unistd.h>

using returns::FollowUp;
using Outcome = ReturnedChequesStore::Outcome;

namespace {

// The full form of the account, which is also the form the store keeps. c3 carries the same
// account typed as "160 123456-54", and the tests expect its stored return to hold this value, so
// the two have to keep describing one account.
const QString kAccount = QStringLiteral("160-0000000123456-54");
// The one "today" of the rules, the store calls and the sessions here. Expected day counts hang on
// it: a return of 5 March shows 10 days and one of 10 February 33. The rows dated 16 March are
// meant as tomorrow, so moving this date means recounting them.
const QDate kToday(2025, 3, 15);

// A hundred para make one rsd, so para(150000) is 1,500.00. Amounts read back with plain SQL are
// in rsd instead, as 1500.0.
Money para(qint64 n) {
    return Money::fromPara(n);
}

// A text that is not an ISO date gives an invalid QDate, which the rules treat as a date not
// entered; a typing slip in a test therefore shows up as a missing date.
QDate day(const char* iso) {
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Two firms with a unit each and two banks; Alfa's specification of
// 1 February holds c1 (1,500.00 on kAccount) and c2 (2,000.00 on another
// account), Beta's of 1 March c3 (800.00, kAccount written short and in
// lower case); c4 is unrealised. Every operation runs through the error
// boundary, as the program's handlers do.
struct Office {
    using Result = ReturnedChequesStore::Result;

    // The members are built in the order of their declaration, not of this list: the session takes
    // ui, store is a reference into that session, and the boundary takes the session's database
    // and ui. ui and t therefore have to stay declared ahead of store and boundary.
    explicit Office(bool server)
        : t(ui, server, kToday), store(t.session.returnedCheques()), boundary(t.database, ui) {
        alfa = t.db.addFirm("Alfa");
        beta = t.db.addFirm("Beta");
        ac = t.db.addUnit(alfa, "Alfa centar", "AC");
        bc = t.db.addUnit(beta, "Beta centar", "BC");
        b160 = t.db.addBank("Banka 160", "908-16001-87");
        b205 = t.db.addBank("Banka 205", "908-20501-00");
        // The specifications are inserted ahead of realise(), which writes their ids on the
        // cheques. Their values are the sums of what they will hold: 1500 + 2000 = 3500 for Alfa
        // and 800 for Beta.
        spec1 = addSpec(alfa, b160, 7, "2025-02-01", 3500);
        spec2 = addSpec(beta, b205, 3, "2025-03-01", 800);
        c1 = t.db.addCheque(alfa, ac, b160, 1500, "2025-01-05", "2025-01-31", "A100", kAccount);
        c2 = t.db.addCheque(alfa, ac, b160, 2000, "2025-01-06", "2025-01-31", "A200",
                            "160-0000000654321-06");
        c3 = t.db.addCheque(beta, bc, b205, 800, "2025-02-10", "2025-02-28", "B300",
                            "160 123456-54");
        // This one is never passed to realise(), so it belongs to no specification. The tests use
        // it for the refusal of a cheque that is not realised.
        c4 = t.db.addCheque(alfa, ac, b160, 900, "2025-03-01", "2025-04-01", "A400", kAccount);
        realise(c1, spec1, "2025-02-02");
        realise(c2, spec1, "2025-02-02");
        realise(c3, spec2, "2025-03-02");
    }

    // Inserts the row directly and returns its id. %2 and %4 each stand twice in the statement:
    // the bank fills id_trasata and id_prijemno, the date fills datum and dospece. The single
    // calls of arg() fill the lowest number left, so their order has to follow the numbering.
    int addSpec(int firm, int bank, int number, const char* date, double value) {
        const double d = julian::fromDate(day(date));
        return t.db.insert(
            QStringLiteral("INSERT INTO specifikacije (br,id_trasata,id_firme,id_prijemno,datum,"
                           "vrednost,dospece) VALUES (%1,%2,%3,%2,%4,%5,%4)")
                .arg(number)
                .arg(bank)
                .arg(firm)
                .arg(QString::number(d, 'f', 1), QString::number(value)));
    }
    // Sets the three columns that make a cheque realised in one statement, past the program's own
    // operations. The date is written with the 'f' format because the default one keeps six
    // significant digits and would turn a Julian day of seven digits into an exponent form.
    void realise(int cheque, int spec, const char* on) {
        t.db.exec(QStringLiteral("UPDATE cekovi SET realizovano=true,id_spec=%1,d_realizacije=%2 "
                                 "WHERE id=%3")
                      .arg(spec)
                      .arg(QString::number(julian::fromDate(day(on)), 'f', 1))
                      .arg(cheque));
    }

    // The way for a test to call the program's code: an exception ends in the boundary, which
    // reports it through ui as a "failure" text, and does not unwind the test itself. That is why
    // tests look at ui.texts("failure") besides their results.
    template <class F> void run(F&& f) { boundary.run(std::forward<F>(f)); }
    // The result is assigned inside the boundary. If the store throws, the assignment never
    // happens and the caller gets a default Result, so an outcome alone does not prove that
    // nothing failed. The default reason is one of those the entry rules accept.
    Result record(int cheque, const char* date, const QString& reason = "nema pokrića",
                  const QString& note = {}) {
        Result r;
        run([&] { r = store.record(cheque, {day(date), reason, note}, kToday); });
        return r;
    }
    // Works as record() does, with kToday as the latest day allowed, so a step dated after 15
    // March 2025 is refused and not stored.
    ReturnedChequesStore::Result followUp(int cheque, const returns::FollowUpEntry& e) {
        ReturnedChequesStore::Result r;
        run([&] { r = store.followUp(cheque, e, kToday); });
        return r;
    }
    // Reads the table with plain SQL, past the store under test. Tests pick columns by position: 2
    // to 4 are the date, reason and note, 5 the state, 6 its day, 7 the sum collected, 8 the new
    // cheque. The order by cheque id makes row 0 c1 and row 1 c2 when both are returned; a column
    // added in the middle would shift them all.
    QList<QVariantList> stored() const {
        return t.db.rows("select id_ceka,kljuc_rn,d_vracanja,razlog,napomena,stanje,d_stanja,"
                         "naplaceno,id_novog_ceka from cekovi_vraceni order by id_ceka");
    }
    int count(const char* sql) const { return t.db.scalar(sql).toInt(); }
    ReturnActions actions() { return ReturnActions({ui, store, t.cheques, t.clock, forms}); }
    ReturnedRegister::Services registerServices() {
        return {ui, t.wait, store, t.cheques, t.clock, forms};
    }

    // Declared first because the session, the boundary and the services built later refer to it.
    // Destruction runs the other way round, so ui and forms outlive whatever uses them.
    ScriptedInteraction ui;
    ScriptedForms forms;
    TestSession t;
    ReturnedChequesStore& store;
    ErrorBoundary boundary;
    int alfa = 0, beta = 0, ac = 0, bc = 0, b160 = 0, b205 = 0;
    int spec1 = 0, spec2 = 0, c1 = 0, c2 = 0, c3 = 0, c4 = 0;
};

// A stored date as the file and the server give it back.
QVariant julianOf(const char* iso) {
    return julian::fromDate(day(iso));
}

// Keeps the order of the rows, so a comparison with its result checks the sorting of the list as
// well as its contents. Tests with a local variable of the same name call it as ::serials.
QStringList serials(const ReturnedRegister::Model& m) {
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.text(r, ReturnedRegister::SerialColumn);
    return out;
}

// Protects a file from writing while it lives, also for the administrator
// (the immutable attribute then, as a read-only medium would do).
class WriteProtection {
public:
    // Root is not held back by permission bits, hence the two ways. execute() returns the exit
    // code, or a negative number when chattr cannot be started, so a missing tool or a file system
    // without the attribute leaves ok_ false and the test can skip.
    explicit WriteProtection(const QString& path) : path_(path) {
        if (::geteuid() == 0) {
            ok_ = QProcess::execute("chattr", {"+i", path_}) == 0;
        } else {
            // The old permissions have to be read before the change, as the destructor puts back
            // exactly these.
            before_ = QFile::permissions(path_);
            ok_ = QFile::setPermissions(path_, QFile::ReadOwner | QFile::ReadUser);
        }
    }
    // Undoes only what succeeded. The undoing matters beyond tidiness: an immutable file cannot be
    // deleted, so the temporary directory it lies in could not be cleared. The object therefore
    // has to end before the database whose file it protects.
    ~WriteProtection() {
        if (!ok_)
            return;
        if (::geteuid() == 0)
            QProcess::execute("chattr", {"-i", path_});
        else
            QFile::setPermissions(path_, before_);
    }
    bool ok() const { return ok_; }

private:
    QString path_;
    // Set and read only when not running as root; the other way restores the file by taking the
    // attribute off.
    QFile::Permissions before_;
    bool ok_ = false;
};

// The creation prompt and the output of the specification register, never
// used here.
struct NoPrompt : SpecRegister::CreationPrompt {
    // False declines the offer. The tests need the object only because SpecRegister takes a prompt
    // in its constructor.
    bool choose(const Offer&, const LeftOutCount&, const Run&) override { return false; }
};
struct NoOutput : SpecRegister::Output {
    void print(SpecRegister::Document, const SpecSelection&) override {}
    void copyToClipboard(const QByteArray&) override {}
};

} // namespace

namespace QTest {
// QCOMPARE calls this for the text of a failed comparison and frees it with delete[], which is why
// qstrdup makes the copy. The specialisation has to stand before the first comparison of two Money
// values, or the general template would already be in use.
template <> char* toString(const Money& m) {
    return qstrdup(QByteArray::number(m.para()) + " para");
}
} // namespace QTest

// The slots go from the pure rules, which need no database, through the store to the registers and
// their dialogs. Qt Test runs a slot named X_data before X and then X once for each row. Every row
// that needs a database builds its own, so no test relies on what another left behind.
class TstReturned : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test. The expected texts write sums the Serbian way, as 3.500,00,
    // so the default locale is fixed here instead of depending on the machine; the C locale is set
    // again after the last test.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::Serbia)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // What "Vraćen od banke…" accepts: a date from the specification's day
    // to today, one of the fixed reasons; a correction of a return already
    // followed up keeps the return before the day of its state.
    void entryRules_data() {
        // An invalid stateDate means that no return is recorded yet. The test then passes a null
        // pointer to the rule, and the limit by the day of the state does not apply.
        QTest::addColumn<QDate>("returned");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QDate>("specDate");
        QTest::addColumn<QDate>("stateDate"); // a recorded return already followed up
        QTest::addColumn<QString>("problem");
        const QDate spec = day("2025-02-01");
        QTest::newRow("the specification's day")
            << spec << "nema pokrića" << spec << QDate() << QString();
        QTest::newRow("today") << kToday << "ostalo" << spec << QDate() << QString();
        // One day before the specification of 1 February. Together with the row for its own day
        // this fixes the limit as inclusive: 1 February passes, 31 January does not.
        QTest::newRow("before the specification")
            << day("2025-01-31") << "nema pokrića" << spec << QDate()
            << "Datum vraćanja ne može biti pre datuma specifikacije (01.02.2025.)!";
        QTest::newRow("tomorrow") << day("2025-03-16") << "nema pokrića" << spec << QDate()
                                  << "Datum vraćanja ne može biti posle današnjeg dana!";
        QTest::newRow("no date") << QDate() << "nema pokrića" << spec << QDate()
                                 << "Niste uneli datum vraćanja čeka!";
        QTest::newRow("no reason")
            << kToday << "" << spec << QDate() << "Niste izabrali razlog vraćanja čeka!";
        // A reason outside the fixed list is answered with the same message as an empty one, so
        // free text cannot get in as a reason.
        QTest::newRow("a reason of its own") << kToday << "kupac se predomislio" << spec << QDate()
                                             << "Niste izabrali razlog vraćanja čeka!";
        QTest::newRow("after the day it was settled")
            << day("2025-03-02") << "nema pokrića" << spec << day("2025-03-01")
            << "Datum vraćanja ne može biti posle datuma poslednje promene stanja (01.03.2025.)!";
        // The limit by the state's day is inclusive as well: with the state of 1 March, a return
        // moved to 1 March passes and one moved to 2 March is refused.
        QTest::newRow("on the day it was settled")
            << day("2025-03-01") << "nema pokrića" << spec << day("2025-03-01") << QString();
    }
    void entryRules() {
        QFETCH(QDate, returned);
        QFETCH(QString, reason);
        QFETCH(QDate, specDate);
        QFETCH(QDate, stateDate);
        QFETCH(QString, problem);
        // The state is the same in every row; only stateDate varies. It is the day of the state
        // that the tested rule compares, not which state it is.
        ReturnedCheque recorded;
        recorded.state = ReturnState::Sued;
        recorded.stateDate = stateDate;
        QCOMPARE(returns::entryProblem({returned, reason, {}}, specDate, kToday,
                                       stateDate.isValid() ? &recorded : nullptr),
                 problem);
    }

    // Which step may follow which state, and what a step checks: its date
    // between the return and today, a payment above nothing and at most
    // what is still owed.
    void followUpRules_data() {
        // The enums and the amount travel as plain integers, the amount in para, and the test
        // casts them back. Data columns can then be filled without teaching Qt's type system about
        // the enums or Money.
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("step");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("problem");
        const auto open = int(ReturnState::Open);
        const auto sued = int(ReturnState::Sued);
        // The test's return is of 1,500.00 with 900.00 paid, so 600.00 is owed. 60000 para is
        // exactly that and passes; the row with 60001 is one para over and is refused.
        QTest::newRow("payment of all")
            << open << int(FollowUp::Payment) << kToday << qint64(60000) << QString();
        // Both lower limits at once: the smallest payment, one para, dated on the very day of the
        // return, 10 February.
        QTest::newRow("payment of a part while sued")
            << sued << int(FollowUp::Payment) << day("2025-02-10") << qint64(1) << QString();
        QTest::newRow("payment above what is owed")
            << open << int(FollowUp::Payment) << kToday << qint64(60001)
            << "Naplaćeni iznos ne može biti veći od nenaplaćenog dela čeka (600,00 rsd)!";
        QTest::newRow("payment of nothing") << open << int(FollowUp::Payment) << kToday << qint64(0)
                                            << "Naplaćeni iznos mora biti veći od nule!";
        QTest::newRow("before the return")
            << open << int(FollowUp::WriteOff) << day("2025-02-09") << qint64(0)
            << "Datum ne može biti pre datuma vraćanja čeka (10.02.2025.)!";
        QTest::newRow("tomorrow") << open << int(FollowUp::Suit) << day("2025-03-16") << qint64(0)
                                  << "Datum ne može biti posle današnjeg dana!";
        // The date here is a good one, so the refusal can only come from the state. The message is
        // put together from the state and the step, so the rows below check both halves of it.
        QTest::newRow("suit while sued") << sued << int(FollowUp::Suit) << kToday << qint64(0)
                                         << "Vraćen ček u stanju \"utužen\" ne može da se utuži!";
        QTest::newRow("written off paid")
            << int(ReturnState::WrittenOff) << int(FollowUp::Payment) << kToday << qint64(1)
            << "Vraćen ček u stanju \"otpisan\" ne može da se naplati!";
        QTest::newRow("collected written off")
            << int(ReturnState::Collected) << int(FollowUp::WriteOff) << kToday << qint64(0)
            << "Vraćen ček u stanju \"naplaćen\" ne može da se otpiše!";
        QTest::newRow("replaced, replaced again")
            << int(ReturnState::Replaced) << int(FollowUp::Replacement) << kToday << qint64(0)
            << "Vraćen ček u stanju \"zamenjen novim čekom\" ne može da se zameni novim čekom!";
        // The row has no date and still gets the message about the state. The last row reopens a
        // written-off return, also without a date, and passes: this step asks for neither a date
        // nor an amount.
        QTest::newRow("open reopened") << open << int(FollowUp::Reopen) << QDate() << qint64(0)
                                       << "Vraćen ček u stanju \"otvoren\" ne može da se ponovo "
                                          "otvori!";
        QTest::newRow("written off reopened")
            << int(ReturnState::WrittenOff) << int(FollowUp::Reopen) << QDate() << qint64(0)
            << QString();
    }
    void followUpRules() {
        QFETCH(int, state);
        QFETCH(int, step);
        QFETCH(QDate, date);
        QFETCH(qint64, amount);
        QFETCH(QString, problem);
        // 1,500.00, of which 900.00 paid while it is followed up.
        ReturnedCheque r;
        r.amount = para(150000);
        r.state = ReturnState(state);
        // Only a return still followed up gets the 900.00. The rows with a settled state are
        // expected to fail on the state, whatever the sums are.
        r.collected = para(isOutstanding(r.state) ? 90000 : 0);
        r.returned = day("2025-02-10");
        QCOMPARE(returns::followUpProblem(r, {FollowUp(step), date, para(amount), 7}, kToday),
                 problem);
    }

    // A payment of a part leaves the return as it was, with the part
    // collected; the rest settles it. Reopening clears what the steps wrote.
    void stepsChangeTheRecord() {
        // Works on the record in memory only: followedUp() returns a changed copy and leaves its
        // argument as it was, so the same part-paid record can be settled, written off and counted
        // in days below.
        ReturnedCheque r;
        r.amount = para(150000);
        r.returned = day("2025-02-10");
        r.stateDate = r.returned;
        r.state = ReturnState::Sued;
        // 500.00 of 1,500.00 leaves 1,000.00 owed. The state stays Sued, yet stateDate moves to
        // the day of the payment, so it holds the day of the last step and not of the last change
        // of state.
        ReturnedCheque part =
            returns::followedUp(r, {FollowUp::Payment, day("2025-02-20"), para(50000)});
        QCOMPARE(part.state, ReturnState::Sued);
        QCOMPARE(part.collected, para(50000));
        QCOMPARE(part.outstanding(), para(100000));
        QCOMPARE(part.stateDate, day("2025-02-20"));
        // The payment is added to what was collected before, 500.00 + 1,000.00 = 1,500.00. Nothing
        // is owed any more, and that is what turns the state to Collected.
        const ReturnedCheque all =
            returns::followedUp(part, {FollowUp::Payment, day("2025-03-01"), para(100000)});
        QCOMPARE(all.state, ReturnState::Collected);
        QCOMPARE(all.outstanding(), para(0));
        // From 10 February to 1 March 2025 is 18 + 1 = 19 days. The part-paid return below is
        // still running, so its count goes on to 15 March: 18 + 15 = 33.
        QCOMPARE(all.days(kToday), 19);  // to the day it was settled
        QCOMPARE(part.days(kToday), 33); // to today while followed up
        // What is written off is the part still owed, 1,500.00 - 500.00, and not the whole cheque.
        const ReturnedCheque off =
            returns::followedUp(part, {FollowUp::WriteOff, day("2025-03-01")});
        QCOMPARE(off.writtenOff(), para(100000));
        // Reopening leads to Open even though the return was sued before it was paid; the earlier
        // state is not brought back. The payments are dropped and the day of the state falls back
        // to the day of the return.
        const ReturnedCheque back = returns::followedUp(all, {FollowUp::Reopen});
        QCOMPARE(back.state, ReturnState::Open);
        QCOMPARE(back.collected, para(0));
        QCOMPARE(back.stateDate, r.returned);
        QCOMPARE(stateText(ReturnState::Replaced), "zamenjen novim čekom");
        // A state text that is not known is read as Open, so such a return stays among those
        // followed up instead of passing for a settled one.
        QCOMPARE(storedState("nešto drugo"), ReturnState::Open);
    }

    // A return is recorded on a realised cheque, open, with the account in
    // the form the warning compares; the register lists it with its cheque,
    // specification and bank.
    void recordAndList_data() { addEngineRows(); }
    void recordAndList() {
        FETCH_ENGINE(server);
        Office o(server);
        // c3 is taken because its account is typed short and in another way than kAccount. The
        // stored row has to hold the full form, while the cheque keeps its own text.
        const auto r = o.record(o.c3, "2025-03-05", "potpis se ne slaže", "zvati kupca");
        QCOMPARE(r.outcome, Outcome::Saved);
        QVERIFY(r.record);
        // A new return starts with its state dated on the day of the return, with nothing
        // collected and with 0, not null, for the new cheque.
        QCOMPARE(o.stored(),
                 (QList<QVariantList>{{qlonglong(o.c3), kAccount, julianOf("2025-03-05"),
                                       "potpis se ne slaže", "zvati kupca", "otvoren",
                                       julianOf("2025-03-05"), 0.0, qlonglong(0)}}));
        // The specification and the amount as they were when it came back.
        QCOMPARE(o.t.db.rows("select id_spec,iznos from cekovi_vraceni"),
                 (QList<QVariantList>{{qlonglong(o.spec2), 800.0}}));
        ReturnedRegister reg(o.registerServices());
        // Attached before the list is loaded, so the signals the model sends while it is being
        // filled are checked too.
        QAbstractItemModelTester tester(&reg.model());
        o.run([&] { reg.load(); });
        QCOMPARE(reg.model().rowCount(), 1);
        QStringList shown;
        for (int c = 0; c < reg.model().columnCount(); ++c)
            shown << reg.model().text(0, c);
        // The account is shown as it was typed on the cheque, not in the stored form. The last
        // column counts the days from 5 to 15 March, which makes 10.
        QCOMPARE(shown, (QStringList{"1.", "160 123456-54", "B300", "800,00", "Beta", "3",
                                     "01.03.2025.", "Banka 205", "05.03.2025.",
                                     "potpis se ne slaže", "otvoren", "0,00", "10"}));
        // The note, the cheque's id and the unit have no column of their own in the list, so they
        // are checked on the record behind the row.
        const ReturnedCheque& got = reg.model().row(0).r;
        QCOMPARE(got.note, "zvati kupca");
        QCOMPARE(got.chequeId, o.c3);
        QCOMPARE(got.amount, para(80000));
        QCOMPARE(got.unitCode, "BC");
        // What a spreadsheet reads: numbers and dates without the list's dots.
        QCOMPARE(
            reg.model().data(reg.model().index(0, ReturnedRegister::NumberColumn), kSheetTextRole),
            "1");
        // The list shows this date as "05.03.2025." with a closing dot; the role for spreadsheets
        // leaves the dot out.
        QCOMPARE(reg.model().data(reg.model().index(0, ReturnedRegister::ReturnedColumn),
                                  kSheetTextRole),
                 "05.03.2025");
        QVERIFY(o.ui.unexpected.isEmpty());
        QVERIFY(o.ui.texts("failure").isEmpty());
    }

    // What cannot be returned, and a second return of one cheque: nothing
    // is stored, and the outcome says why.
    void recordRefused_data() {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("cheque");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("problem");
        // The names "c1", "c2", "c4" and "gone" stand for ids that exist only once the test has
        // built its office, so the rows cannot hold the ids themselves.
        for (bool server : kEngines) {
            engineRow("unrealised", server)
                << "c4"
                << "2025-03-10" << int(Outcome::NotRealised) << QString();
            engineRow("before the specification", server)
                << "c1"
                << "2025-01-31" << int(Outcome::Refused)
                << "Datum vraćanja ne može biti pre datuma specifikacije (01.02.2025.)!";
            engineRow("in the future", server)
                << "c1"
                << "2025-03-16" << int(Outcome::Refused)
                << "Datum vraćanja ne može biti posle današnjeg dana!";
            engineRow("returned already", server)
                << "c2"
                << "2025-03-10" << int(Outcome::Returned) << QString();
            engineRow("deleted", server)
                << "gone"
                << "2025-03-10" << int(Outcome::ChequeMissing) << QString();
        }
    }
    void recordRefused() {
        FETCH_ENGINE(server);
        QFETCH(QString, cheque);
        QFETCH(QString, date);
        QFETCH(int, outcome);
        QFETCH(QString, problem);
        Office o(server);
        // This return is there in every row, not only in the one that returns c2 twice. The later
        // comparison then shows that a refusal neither adds a row nor touches an existing one.
        QCOMPARE(o.record(o.c2, "2025-02-20").outcome, Outcome::Saved);
        const QList<QVariantList> before = o.stored();
        // "gone" falls through to 999, an id that none of the four cheques has, and so stands for
        // a cheque deleted in the meantime.
        const int id = cheque == "c1" ? o.c1 : cheque == "c2" ? o.c2 : cheque == "c4" ? o.c4 : 999;
        // The byte array made by toLatin1() lives to the end of this whole expression, so the
        // pointer is good for the length of the call; kept in a variable it would dangle.
        const auto r = o.record(id, date.toLatin1().constData());
        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(r.problem, problem);
        QCOMPARE(o.stored(), before);
        // A refusal is an ordinary outcome. None of these rows may reach the boundary as an
        // exception.
        QVERIFY(o.ui.texts("failure").isEmpty());
    }

    // The steps on the stored return: a part paid, the rest, reopened,
    // sued, written off; a step the state no longer allows is refused and
    // changes nothing. Each is one commit, read back as stored.
    void followUpSteps_data() { addEngineRows(); }
    void followUpSteps() {
        FETCH_ENGINE(server);
        Office o(server);
        o.record(o.c1, "2025-02-10");
        auto r = o.followUp(o.c1, {FollowUp::Payment, day("2025-02-20"), para(50000)});
        QCOMPARE(r.outcome, Outcome::Saved);
        QCOMPARE(r.record->state, ReturnState::Open);
        QCOMPARE(r.record->collected, para(50000));
        r = o.followUp(o.c1, {FollowUp::Payment, day("2025-03-01"), para(100000)});
        QCOMPARE(r.record->state, ReturnState::Collected);
        // Columns 5 to 7: the state, the day of the last payment and 500 + 1000 = 1500.0
        // collected. The table holds the sum in rsd, while the entries give it in para.
        QCOMPARE(o.stored()[0].mid(5, 3),
                 (QVariantList{"naplaćen", julianOf("2025-03-01"), 1500.0}));
        // A paid return cannot be written off. The record is read again afterwards to show that
        // the refused step left the stored state alone; it takes the reopening that follows to
        // allow further steps.
        r = o.followUp(o.c1, {FollowUp::WriteOff, day("2025-03-02")});
        QCOMPARE(r.outcome, Outcome::Refused);
        QCOMPARE(r.problem, "Vraćen ček u stanju \"naplaćen\" ne može da se otpiše!");
        QCOMPARE(o.stored()[0][5], "naplaćen");
        // No date is given. The stored day goes back to 10 February, the day of the return, and
        // the 1,500.00 collected before goes back to nothing.
        r = o.followUp(o.c1, {FollowUp::Reopen});
        QCOMPARE(o.stored()[0].mid(5, 4),
                 (QVariantList{"otvoren", julianOf("2025-02-10"), 0.0, qlonglong(0)}));
        r = o.followUp(o.c1, {FollowUp::Suit, day("2025-03-03")});
        QCOMPARE(r.record->state, ReturnState::Sued);
        r = o.followUp(o.c1, {FollowUp::WriteOff, day("2025-03-04")});
        QCOMPARE(o.stored()[0].mid(5, 2), (QVariantList{"otpisan", julianOf("2025-03-04")}));
        // c2 is realised but was never recorded as returned, which is an outcome of its own and
        // not a refusal with a message.
        QCOMPARE(o.followUp(o.c2, {FollowUp::Suit, kToday}).outcome, Outcome::NotReturned);
        QVERIFY(o.ui.texts("failure").isEmpty());
    }

    // The drawer gives a new cheque for the returned one: the new cheque is
    // stored and linked in one commit, the return settled on its day of
    // receipt. Refused as the return stands, neither is stored.
    void replacementLinksTheNewCheque_data() { addEngineRows(); }
    void replacementLinksTheNewCheque() {
        FETCH_ENGINE(server);
        Office o(server);
        o.record(o.c1, "2025-02-10");
        o.record(o.c2, "2025-02-10");
        Cheque fresh;
        fresh.id_firme = o.alfa;
        fresh.id_radnje = o.ac;
        fresh.id_banke = o.b160;
        fresh.iznos = para(150000);
        fresh.d_prijema = day("2025-03-12");
        fresh.d_dospeca = day("2025-04-12");
        fresh.ser_br = "N1";
        fresh.br_rn = kAccount;
        ReturnedChequesStore::Result r;
        // replace() is handed the cheques' store so that the insert of the new cheque and the
        // update of the return share one commit. It writes the new id into the cheque it is given,
        // and the link is checked against that id.
        o.run([&] { r = o.store.replace(o.c1, fresh, kToday, o.t.cheques); });
        QCOMPARE(r.outcome, Outcome::Saved);
        QVERIFY(fresh.id > 0);
        // The state is dated by the day the new cheque was received, 12 March, and not by kToday.
        // A replacement is no payment, so the sum collected stays 0.
        QCOMPARE(o.stored()[0].mid(5), (QVariantList{"zamenjen novim čekom", julianOf("2025-03-12"),
                                                     0.0, qlonglong(fresh.id)}));
        QCOMPARE(o.count("select count(*) from cekovi where ser_br='N1'"), 1);

        // Settles the second return first, so that the replacement is refused by its state. The
        // absence of a cheque N2 afterwards shows that the refusal leaves no loose cheque behind.
        o.followUp(o.c2, {FollowUp::WriteOff, day("2025-03-01")});
        Cheque late = fresh;
        late.ser_br = "N2";
        o.run([&] { r = o.store.replace(o.c2, late, kToday, o.t.cheques); });
        QCOMPARE(r.outcome, Outcome::Refused);
        QCOMPARE(o.count("select count(*) from cekovi where ser_br='N2'"), 0);

        // A failure after the insert takes the new cheque back with it.
        o.followUp(o.c2, {FollowUp::Reopen});
        // Makes the update that links the new cheque fail, which comes after the insert. On the
        // server the constraint is "not valid" because the row of c1 already holds a link and
        // would not pass a check of existing rows; new updates are checked all the same. On the
        // file a trigger raises the error.
        o.t.db.exec(server ? "alter table cekovi_vraceni add constraint nema_zamene "
                             "check (id_novog_ceka = 0) not valid"
                           : "create trigger nema_zamene before update of id_novog_ceka on "
                             "cekovi_vraceni when new.id_novog_ceka <> 0 begin select "
                             "raise(abort, 'nema zamene'); end");
        o.t.database.disconnect(); // the file's statements see the trigger
        // This time a failure is expected and the test goes on after it; exactly one is counted
        // below.
        o.ui.continueOnError = true;
        o.run([&] { r = o.store.replace(o.c2, late, kToday, o.t.cheques); });
        QCOMPARE(o.ui.texts("failure").size(), 1);
        o.run([] {});
        QCOMPARE(o.count("select count(*) from cekovi where ser_br='N2'"), 0);
        // Row 1 is the return of c2. It was reopened before the failed attempt and has to be open
        // still, so the change of state was undone together with the insert.
        QCOMPARE(o.stored()[1][5], "otvoren");
    }

    // The warning at the drawer's next cheque counts the open and sued
    // returns of the account however it was typed, with what is owed and
    // the oldest return; settled returns, other accounts and the return a
    // new cheque replaces are left out.
    void openReturnsOfAnAccount_data() { addEngineRows(); }
    void openReturnsOfAnAccount() {
        FETCH_ENGINE(server);
        Office o(server);
        o.record(o.c1, "2025-02-10");
        o.record(o.c3, "2025-03-05");
        // The return of 3 February is the oldest of the three, but c2 is on another account. It
        // has to stay out of the count, the sum and the oldest date for kAccount.
        o.record(o.c2, "2025-02-03");
        o.followUp(o.c1, {FollowUp::Payment, day("2025-02-20"), para(20000)});
        o.followUp(o.c3, {FollowUp::Suit, day("2025-03-06")});
        OpenReturns open;
        // Typed short and with a space at the end. It still finds c1 and c3, of which 1,500.00 -
        // 200.00 = 1,300.00 and 800.00 are owed, so 2,100.00 together.
        o.run([&] { open = o.store.openReturnsOf("160-123456-54 "); });
        QCOMPARE(open.count, 2);
        QCOMPARE(open.outstanding, para(130000 + 80000));
        QCOMPARE(open.oldest, day("2025-02-10"));
        // The second argument leaves out the return of c1, as is needed when a new cheque is being
        // entered in its place. Only the sued return of c3 remains.
        o.run([&] { open = o.store.openReturnsOf(kAccount, o.c1); });
        QCOMPARE(open.count, 1);
        QCOMPARE(open.oldest, day("2025-03-05"));
        o.followUp(o.c3, {FollowUp::WriteOff, day("2025-03-07")});
        o.run([&] { open = o.store.openReturnsOf(kAccount); });
        QCOMPARE(open.count, 1);
        o.run([&] { open = o.store.openReturnsOf("160-0000000999999-99"); });
        QCOMPARE(open.count, 0);
        // Without an account all the open returns count: 1,300.00 left on c1 and 2,000.00 on c2.
        // The one of c3 was written off just above and is out.
        o.run([&] { open = o.store.openReturns(); });
        QCOMPARE(open.count, 2);
        QCOMPARE(open.outstanding, para(130000 + 200000));
        // The text is made from the values passed in, without looking at the store. The blank line
        // and the line breaks are part of what is compared.
        QCOMPARE(returns::openReturnsNotice(kAccount, {2, para(330000), day("2025-02-03")}),
                 "Za broj računa \"160-0000000123456-54\" u evidenciji ima vraćenih čekova koji "
                 "nisu naplaćeni:\n\nBroj vraćenih čekova: 2\nNenaplaćeno: 3.300,00 rsd\n"
                 "Najstariji vraćen: 03.02.2025.");
    }

    // The returned cheques of each specification, their number and sum.
    void returnsBySpecification_data() { addEngineRows(); }
    void returnsBySpecification() {
        FETCH_ENGINE(server);
        Office o(server);
        o.record(o.c1, "2025-02-10");
        o.record(o.c2, "2025-02-11");
        // Pays c2 in full. It still counts below, because this figure tells how many cheques came
        // back and not what is owed: 1,500.00 + 2,000.00 = 3,500.00.
        o.followUp(o.c2, {FollowUp::Payment, day("2025-02-20"), para(200000)});
        std::unordered_map<qint32, SpecReturns> by;
        o.run([&] { by = o.store.returnsBySpecification(); });
        // A specification without returns has no entry at all. The size is checked first, since
        // looking up a missing key with [] would add an empty entry.
        QCOMPARE(by.size(), size_t(1));
        QCOMPARE(by[o.spec1].count, 2);
        QCOMPARE(by[o.spec1].amount, para(350000));
    }

    // The filters of the follow-up register, each alone.
    void listFilters_data() {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("serials");
        for (bool server : kEngines) {
            // The returns are recorded in the order A100, B300, A200 but listed by the day of
            // return: 3 February, 10 February, 5 March.
            engineRow("all", server) << "" << QStringList{"A200", "A100", "B300"};
            engineRow("firm", server) << "firm" << QStringList{"A200", "A100"};
            engineRow("unit", server) << "unit" << QStringList{"B300"};
            engineRow("drawee bank", server) << "bank" << QStringList{"B300"};
            engineRow("state", server) << "sued" << QStringList{"A100"};
            // Only the first day of the range is set, to 4 February. That leaves out A200,
            // returned on the 3rd, and shows that an open end sets no limit.
            engineRow("return dates", server) << "dates" << QStringList{"A100", "B300"};
        }
    }
    void listFilters() {
        FETCH_ENGINE(server);
        QFETCH(QString, filter);
        QFETCH(QStringList, serials);
        Office o(server);
        o.record(o.c1, "2025-02-10");
        o.record(o.c3, "2025-03-05");
        o.record(o.c2, "2025-02-03");
        o.followUp(o.c1, {FollowUp::Suit, day("2025-03-06")});
        ReturnedRegister reg(o.registerServices());
        // The filter is changed before the first load; the row named "all" matches none of these
        // and loads with the filter as the register starts with it.
        if (filter == "firm")
            reg.filter().firm = o.alfa;
        if (filter == "unit")
            reg.filter().unit = o.bc;
        if (filter == "bank")
            reg.filter().bank = o.b205;
        if (filter == "sued")
            reg.filter().state = ReturnState::Sued;
        if (filter == "dates")
            reg.filter().returnedFrom = day("2025-02-04");
        o.run([&] { reg.load(); });
        QCOMPARE(::serials(reg.model()), serials);
        QVERIFY(o.ui.texts("failure").isEmpty());
    }

    // The register's operations as the user works: the status line's counts
    // and sums, a payment entered in its dialog, a correction, a removal
    // (No keeps it), each shown in the row at once.
    void followUpInTheRegister_data() { addEngineRows(); }
    void followUpInTheRegister() {
        FETCH_ENGINE(server);
        Office o(server);
        o.record(o.c1, "2025-02-10");
        o.record(o.c2, "2025-02-03");
        o.record(o.c3, "2025-03-05");
        o.followUp(o.c3, {FollowUp::WriteOff, day("2025-03-10")});
        ReturnedRegister reg(o.registerServices());
        QAbstractItemModelTester tester(&reg.model());
        o.run([&] { reg.load(); });
        QCOMPARE(::serials(reg.model()), (QStringList{"A200", "A100", "B300"}));
        // One of three rows is selected. c1 and c2 are open with 1,500.00 + 2,000.00 = 3,500.00,
        // and c3 is written off with its whole 800.00.
        QCOMPARE(reg.statusText({1}),
                 "Broj selektovanih čekova = [1/3]       otvoreni i utuženi = [ 2 / 3.500,00 "
                 "rsd ]       naplaćeno = [ 0 / 0,00 rsd ]       otpisano = [ 1 / 800,00 rsd ]");

        // The scripted dialogs answer from a queue, so the entry has to be put there before the
        // operation that opens the dialog.
        o.forms.steps.push_back(
            returns::FollowUpEntry{FollowUp::Payment, day("2025-03-14"), para(60000)});
        o.run([&] { reg.followUp(1, FollowUp::Payment); });
        QCOMPARE(o.forms.followUpForms.size(), size_t(1));
        QCOMPARE(o.forms.followUpForms[0].record.chequeId, o.c1);
        QCOMPARE(reg.model().text(1, ReturnedRegister::CollectedColumn), "600,00");
        QCOMPARE(reg.model().text(1, ReturnedRegister::StateColumn), "otvoren");
        // After 600.00 is paid on c1, 2,900.00 is still owed on the same two returns. A part-paid
        // return is counted twice on this line, among the open ones and among the collected ones.
        QCOMPARE(reg.statusText({}),
                 "Broj selektovanih čekova = [0/3]       otvoreni i utuženi = [ 2 / 2.900,00 "
                 "rsd ]       naplaćeno = [ 1 / 600,00 rsd ]       otpisano = [ 1 / 800,00 rsd ]");

        // A step the state does not allow is refused before any dialog.
        o.run([&] { reg.followUp(2, FollowUp::Suit); });
        QCOMPARE(o.ui.texts("warning"),
                 QStringList{"Vraćen ček u stanju \"otpisan\" ne može da se utuži!"});
        QCOMPARE(o.forms.followUpForms.size(), size_t(1));

        // The correction is made on row 0, which is c2. The dialog has to open with the recorded
        // day, 3 February, and the new day must not move the return past the day of its state.
        o.forms.returns.push_back(ReturnEntry{day("2025-02-04"), "ostalo", "ispravljeno"});
        o.run([&] { reg.correct(0); });
        QCOMPARE(o.forms.returnForms.back().title, "Korekcija vraćenog čeka");
        QCOMPARE(o.forms.returnForms.back().preset.returned, day("2025-02-03"));
        QCOMPARE(reg.model().text(0, ReturnedRegister::ReturnedColumn), "04.02.2025.");
        QCOMPARE(reg.model().text(0, ReturnedRegister::ReasonColumn), "ostalo");

        // The same removal is asked twice. The No comes first, so that the three rows left prove
        // the answer was heeded; the Yes then takes c2 and c3 away and leaves c1.
        o.ui.answerNo();
        o.run([&] { reg.remove({0, 2}); });
        QCOMPARE(reg.model().rowCount(), 3);
        o.ui.answerYes();
        o.run([&] { reg.remove({0, 2}); });
        QCOMPARE(o.ui.shown.last().text, "Sigurno želite obrisati selektovane stavke?");
        QCOMPARE(::serials(reg.model()), QStringList{"A100"});
        QCOMPARE(o.stored().size(), 1);
        // The ids are those of the return records, not of the cheques.
        QCOMPARE(reg.returnIds({0}), std::vector<qint32>{reg.model().row(0).r.id});
        QVERIFY2(o.ui.unexpected.isEmpty(), qPrintable(o.ui.unexpected.join(" | ")));
        QVERIFY(o.forms.unexpected.isEmpty());
        QVERIFY(o.ui.texts("failure").isEmpty());
    }

    // Another PC removed the return, or settled it, since the list was
    // read: the user is told, nothing is written, the list is read anew.
    void changedOnAnotherPc_data() { addEngineRows(); }
    void changedOnAnotherPc() {
        FETCH_ENGINE(server);
        Office o(server);
        o.record(o.c1, "2025-02-10");
        o.record(o.c2, "2025-02-03");
        ReturnedRegister reg(o.registerServices());
        o.run([&] { reg.load(); });
        // Changed with plain SQL behind the register's back, as another PC would do. The list
        // still shows the row as open, so the dialog's answer is queued although the step cannot
        // succeed.
        o.t.db.exec(QStringLiteral("delete from cekovi_vraceni where id_ceka=%1").arg(o.c2));
        o.forms.steps.push_back(returns::FollowUpEntry{FollowUp::Suit, kToday});
        o.run([&] { reg.followUp(0, FollowUp::Suit); });
        QCOMPARE(o.ui.texts("information"),
                 QStringList{"Zapis o vraćanju ovog čeka je u međuvremenu obrisan."});
        QCOMPARE(::serials(reg.model()), QStringList{"A100"});

        // The row shown still says open and would allow a payment. The refusal has to come from
        // the state as stored at the moment of writing, and the list then shows that state.
        o.t.db.exec(QStringLiteral("update cekovi_vraceni set stanje='otpisan' where id_ceka=%1")
                        .arg(o.c1));
        o.forms.steps.push_back(returns::FollowUpEntry{FollowUp::Payment, kToday, para(100)});
        o.run([&] { reg.followUp(0, FollowUp::Payment); });
        QCOMPARE(o.ui.texts("warning"),
                 QStringList{"Vraćen ček u stanju \"otpisan\" ne može da se naplati!"});
        QCOMPARE(reg.model().text(0, ReturnedRegister::StateColumn), "otpisan");
        // The 1.00 from the dialog was not added: the sum collected is still nothing.
        QCOMPARE(o.stored()[0][7], 0.0);
        QVERIFY(o.ui.texts("failure").isEmpty());
    }

    // "Vraćen od banke…" on a cheque: the dialog is offered for a realised
    // cheque (today's date, no reason chosen) and for a returned one as a
    // correction; an unrealised cheque is refused before any dialog.
    void returnAChequeFromItsRegister_data() { addEngineRows(); }
    void returnAChequeFromItsRegister() {
        FETCH_ENGINE(server);
        Office o(server);
        ReturnActions actions = o.actions();
        o.forms.returns.push_back(ReturnEntry{day("2025-03-10"), "nema pokrića", {}});
        ReturnActions::Done done;
        o.run([&] { done = actions.returnCheque(o.c1); });
        QVERIFY(done.saved);
        QCOMPARE(done.record->returned, day("2025-03-10"));
        const ReturnForms::ReturnForm& first = o.forms.returnForms.at(0);
        QCOMPARE(first.title, "Vraćen od banke");
        // The dialog starts with today and an empty reason although the user then enters 10 March;
        // the user has to choose the reason, which is never guessed.
        QCOMPARE(first.preset.returned, kToday);
        QVERIFY(first.preset.reason.isEmpty());
        QCOMPARE(first.cheque.specDate, day("2025-02-01"));

        // The same call on the same cheque now finds a return recorded, so it becomes a
        // correction: the dialog starts from the stored reason, and the one row is overwritten,
        // not doubled.
        o.forms.returns.push_back(ReturnEntry{day("2025-03-11"), "ostalo", "drugi put"});
        o.run([&] { done = actions.returnCheque(o.c1); });
        QCOMPARE(o.forms.returnForms.at(1).title, "Korekcija vraćenog čeka");
        QCOMPARE(o.forms.returnForms.at(1).preset.reason, "nema pokrića");
        QCOMPARE(o.stored()[0].mid(2, 3),
                 (QVariantList{julianOf("2025-03-11"), "ostalo", "drugi put"}));

        // No answer is queued here, because the cheque is refused before any dialog. The count of
        // dialogs staying at two confirms it.
        o.run([&] { done = actions.returnCheque(o.c4); });
        QVERIFY(!done.saved);
        QCOMPARE(o.ui.texts("error"), QStringList{ReturnActions::kNotRealised});
        QCOMPARE(o.forms.returnForms.size(), size_t(2));

        // A user who closes the dialog stores nothing.
        o.forms.returns.push_back(std::nullopt);
        o.run([&] { done = actions.returnCheque(o.c2); });
        QVERIFY(!done.saved);
        QCOMPARE(o.stored().size(), 1);

        o.ui.answerYes();
        // remove() takes the ids of cheques here, whereas the register's own remove() takes rows.
        // With a single one the question is put in the singular.
        o.run([&] { done = actions.remove({o.c1}); });
        QCOMPARE(o.ui.shown.last().text, "Sigurno želite obrisati selektovanu stavku?");
        QCOMPARE(o.stored().size(), 0);
        QVERIFY(o.ui.texts("failure").isEmpty());
    }

    // A replacement entered in the cheque dialog: the dialog gets the
    // returned cheque, the new cheque is stored and linked, the row shows
    // the return settled.
    void replacementInTheRegister_data() { addEngineRows(); }
    void replacementInTheRegister() {
        FETCH_ENGINE(server);
        Office o(server);
        o.record(o.c2, "2025-02-03");
        ReturnedRegister reg(o.registerServices());
        o.run([&] { reg.load(); });
        Cheque fresh;
        fresh.id_firme = o.alfa;
        fresh.id_banke = o.b160;
        fresh.iznos = para(200000);
        fresh.d_prijema = day("2025-03-14");
        fresh.d_dospeca = day("2025-04-14");
        fresh.ser_br = "Z1";
        fresh.br_rn = "160-0000000654321-06";
        // The amount and the account match c2, the cheque being replaced, but the unit is left
        // unset; the replacement goes through without it.
        o.forms.replacements.push_back(fresh);
        o.run([&] { reg.followUp(0, FollowUp::Replacement); });
        QCOMPARE(o.forms.replaced.at(0).chequeId, o.c2);
        QCOMPARE(reg.model().text(0, ReturnedRegister::StateColumn), "zamenjen novim čekom");
        // The test's own copy does not get the new id, since the dialog handed over another one,
        // so the cheque is looked up by its serial number.
        const int newId = o.count("select id from cekovi where ser_br='Z1'");
        QVERIFY(newId > 0);
        QCOMPARE(reg.model().row(0).r.newChequeId, newId);
        // Counted to the day the new cheque was received: 25 days from 3 to 28 February and 14 in
        // March make 39. Counted to today it would be 40.
        QCOMPARE(reg.model().text(0, ReturnedRegister::DaysColumn), "39");
        QVERIFY(o.ui.texts("failure").isEmpty());
    }

    // The specification register shows how many of each specification's
    // cheques came back and their sum, and the day on each cheque; a cheque
    // of the selected specification is returned from there (and its return
    // removed), the rows following at once. Without the returns it shows
    // neither.
    void specificationRegisterShowsReturns_data() { addEngineRows(); }
    void specificationRegisterShowsReturns() {
        FETCH_ENGINE(server);
        Office o(server);
        o.record(o.c2, "2025-02-12");
        ReturnActions actions = o.actions();
        NoPrompt prompt;
        NoOutput output;
        // The last two are pointers and may be left out; the register made at the end of this test
        // does without them and shows no returns.
        SpecRegister::Uses uses{o.t.specs,   o.t.firms, o.t.banks, o.t.clock,
                                o.t.options, nullptr,   &o.store,  &actions};
        SpecRegister reg(uses, {o.ui, o.boundary, o.t.wait}, prompt, output);
        o.run([&] { reg.fillFilters(); });
        const auto& specs = reg.specModel();
        QCOMPARE(specs.rowCount(), 2);
        // The order of the two specifications is not taken for granted. As there are exactly two
        // rows, the other one is 1 - alfaRow.
        const int alfaRow = specs.row(0).spec.id == o.spec1 ? 0 : 1;
        QCOMPARE(specs.text(alfaRow, 7), "1 / 2.000,00");
        QCOMPARE(specs.text(1 - alfaRow, 7), "");
        o.run([&] { reg.selectSpecRows({alfaRow}); });
        QCOMPARE(reg.chequeModel().rowCount(), 2);
        // Row 0 is c1, not returned yet, and row 1 is c2, returned on 12 February.
        QCOMPARE(reg.chequeModel().text(0, 6), "");
        QCOMPARE(reg.chequeModel().text(1, 6), "12.02.2025.");

        o.forms.returns.push_back(ReturnEntry{day("2025-02-14"), "potpis se ne slaže", {}});
        o.run([&] {
            reg.selectChequeRows({0});
            reg.returnSelectedCheque();
        });
        QCOMPARE(o.forms.returnForms.back().title, "Vraćen od banke");
        // Both cheques of the specification are back now, 1,500.00 + 2,000.00. The texts are read
        // without a new fillFilters(), so the operation itself has to refresh both lists and keep
        // the selected row.
        QCOMPARE(specs.text(alfaRow, 7), "2 / 3.500,00");
        QCOMPARE(reg.chequeModel().text(0, 6), "14.02.2025.");
        QCOMPARE(reg.selectedChequeRows(), std::vector<int>{0});

        o.ui.answerYes();
        o.run([&] {
            reg.selectChequeRows({0, 1});
            reg.removeReturnsOfSelectedCheques();
        });
        QCOMPARE(o.ui.shown.last().text, "Sigurno želite obrisati selektovane stavke?");
        QCOMPARE(specs.text(alfaRow, 7), "");
        QCOMPARE(o.stored().size(), 0);

        SpecRegister plain({o.t.specs, o.t.firms, o.t.banks, o.t.clock, o.t.options},
                           {o.ui, o.boundary, o.t.wait}, prompt, output);
        // Gives Beta's specification a return that a register with the store would show. The empty
        // text below is then due to the missing store and not to a lack of returns.
        o.record(o.c3, "2025-03-05");
        o.run([&] { plain.fillFilters(); });
        QCOMPARE(plain.specModel().text(1 - alfaRow, 7), "");
        QVERIFY(o.ui.texts("failure").isEmpty());
        QVERIFY(o.forms.unexpected.isEmpty());
    }

    // A register that lacks the table and cannot gain it (on the file: the
    // name of its index taken; on a server: a user without the right to
    // create tables) works as before; the returns say why they are off, and
    // the warning's lookup finds nothing rather than failing.
    void withoutTheTable_data() { addEngineRows(); }
    void withoutTheTable() {
        FETCH_ENGINE(server);
        Office o(server);
        o.t.database.releaseIdle();
        o.t.db.exec("drop table cekovi_vraceni");
        // A role belongs to the whole server and outlasts the test's database, so it is created
        // only if it is not there yet. The grants cover the work on existing tables and the
        // sequences the inserts draw ids from, but no right to create a table.
        if (server) {
            o.t.db.exec("do $$ begin if not exists (select from pg_roles where rolname = "
                        "'taliro_kasir') then create role taliro_kasir login; end if; end $$;"
                        "grant select,insert,update,delete on all tables in schema public to "
                        "taliro_kasir; grant usage on all sequences in schema public to "
                        "taliro_kasir");
            ConnectionSettings cashier = o.t.db.settings();
            cashier.user = QStringLiteral("taliro_kasir");
            o.t.database.openServer(cashier);
        } else {
            // Names of indexes are unique within an SQLite database. Dropping the table above
            // dropped its indexes too, which frees this name for an index on another table; the
            // order of the two statements matters.
            o.t.db.exec("create index cekovi_vraceni_cek on cekovi (id_spec)");
        }
        // Called only now, with the table gone and the obstacle in place, so that it tries to add
        // the table and fails. The failure is kept as a text to show, not thrown.
        o.t.session.addMissingTables();
        QVERIFY(!o.store.available());
        const QString why = o.store.whyUnavailable();
        QVERIFY2(why.startsWith("Vraćeni čekovi ne mogu da se vode u ovom registru. Tabela "
                                "cekovi_vraceni ne može da se doda u registar ("),
                 qPrintable(why));
        if (server)
            QVERIFY2(why.contains("korisnik baze nema pravo da pravi tabele; "), qPrintable(why));

        ReturnedRegister reg(o.registerServices());
        o.run([&] { reg.load(); });
        QCOMPARE(reg.model().rowCount(), 0);
        QCOMPARE(reg.unavailableText(), why);
        // Asked for a return, the operation gives the reason as a warning and opens no dialog, as
        // the last check of this test confirms.
        ReturnActions actions = o.actions();
        o.run([&] { actions.returnCheque(o.c1); });
        QCOMPARE(o.ui.texts("warning"), QStringList{why});
        // Starts from figures that cannot be right, so that the 0 below is known to come from the
        // lookup and not from a variable left untouched.
        OpenReturns open{9, para(9), {}};
        o.run([&] { open = o.store.openReturnsOf(kAccount); });
        QCOMPARE(open.count, 0);
        // The rest of the register as before.
        QCOMPARE(o.t.cheques.findDuplicates(kAccount, {"A100"}).size(), size_t(1));
        o.t.database.releaseIdle();
        QVERIFY(o.ui.texts("failure").isEmpty());
        QVERIFY(o.forms.returnForms.empty());
    }

    // baza.db that may only be read and lacks the table: the start adds
    // nothing and makes no copy; the returns say the register is read-only.
    void readOnlyRegister() {
        ScriptedInteraction ui;
        TestDb plain;
        plain.exec("drop table cekovi_vraceni");
        // Comes after the table is dropped, which needs a writable file, and is declared after the
        // database, so it ends first and the file can be deleted.
        WriteProtection protection(plain.path());
        // Without the protection the start would simply add the table and the test would prove
        // nothing, so it is skipped, not failed.
        if (!protection.ok())
            QSKIP("nothing here can protect a file from writing (chattr +i)");
        FixedClock clock(kToday);
        ListPrinters printers;
        RecordingShell shell;
        RecordingRawPrinter raw;
        CountingWait wait;
        // Starts a whole session on the directory of the test database, as the program does. The
        // objects handed in are declared before it and so outlive it.
        const std::unique_ptr<SessionRun> run =
            SessionRun::start({ui, clock, printers, raw, shell, wait, wait, plain.dir()});
        QVERIFY(run);
        Session& session = run->session();
        const QString why = session.returnedCheques().whyUnavailable();
        QVERIFY2(why.contains("baza može samo da se čita"), qPrintable(why));
        // The backup belongs before a change of the tables. Nothing can be changed here, so not
        // even its directory may appear.
        QVERIFY(!QDir(plain.dir() + "/backup").exists());
        QCOMPARE(session.returnedCheques().openReturns().count, 0);
        // Closes the file while the session still stands, ahead of the protection and the database
        // that are torn down at the end of the test.
        session.database().disconnect();
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated code has to be included
// here, after the class; without it the test would not link.
TALIRO_TEST(TstReturned)
#include "tst_returned.moc"
