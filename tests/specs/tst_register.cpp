#include "Database.h"
#include "DocumentDb.h"
#include "LocaleGuard.h"
#include "RowModel.h"
#include "SpecCreation.h"
#include "SpecFixture.h"
#include "SpecsStore.h"
#include "TestMain.h"
#include "WingsTransfer.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <optional>
#include <thread>

namespace {

const QString kAsk = QStringLiteral("Sigurno želite obrisati selektovane stavke?");

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

void selectRows(RegisterView* view, const QList<int>& rows) {
    view->clearSelection();
    for (int r : rows)
        view->selectionModel()->select(view->model()->index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Two firms, three banks, four specifications (one dated last year) with
// their cheques.
struct Register : SpecFixture {
    int alfa, beta, intesa, komercijalna, otp, unit;
    int s1, s2, s3, s4;
    int c1, c2, c3, c4, c5;

    // `server`: the register is on the private PostgreSQL server.
    explicit Register(bool server = false) : SpecFixture(server) {
        alfa = app.db.addFirm("Alfa");
        beta = app.db.addFirm("Beta");
        intesa = app.db.addBank("Intesa");
        komercijalna = app.db.addBank("Komercijalna");
        otp = app.db.addBank("OTP");
        unit = app.db.addUnit(alfa, "Centar", "P1", "Kupci");
        s1 = addSpec(1, alfa, intesa, komercijalna, "2025-01-01", 1999.75);
        s2 = addSpec(2, alfa, otp, komercijalna, "2025-06-30", 500);
        s3 = addSpec(1, beta, intesa, intesa, "2025-12-31", 250.5);
        s4 = addSpec(3, alfa, intesa, komercijalna, "2024-12-31", 100);
        c1 = addRealised(s1, alfa, unit, intesa, 1200.50, "A1");
        c2 = addRealised(s1, alfa, unit, intesa, 799.25, "A2");
        c3 = addRealised(s2, alfa, unit, otp, 500, "B1");
        c4 = addRealised(s3, beta, -1, intesa, 250.5, "C1");
        c5 = addRealised(s4, alfa, unit, intesa, 100, "D1");
    }
    int idOf(const QString& name) const {
        static const QStringList names{"s1", "s2", "s3", "s4"};
        return QList<int>{s1, s2, s3, s4}.value(names.indexOf(name), -999);
    }
    // What no interleaving of two PCs may leave behind: a specification
    // whose value is not the sum of its cheques, a realised cheque on no
    // specification, an unrealised one still linked to one.
    QStringList inconsistencies() const {
        QStringList found;
        const QString checks[] = {
            "select count(*) from specifikacije S where abs(vrednost-coalesce((select "
            "sum(iznos) from cekovi where id_spec=S.id and realizovano=true),0))>0.005",
            "select count(*) from cekovi where realizovano=true and id_spec not in "
            "(select id from specifikacije)",
            "select count(*) from cekovi where realizovano=false and coalesce(id_spec,0)<>0",
        };
        for (const QString& sql : checks)
            if (count(sql) != 0)
                found << sql;
        return found;
    }
    QList<int> shownIds() const {
        QList<int> ids;
        for (const SpecRow& r : tab->specModel().rows())
            ids << r.spec.id;
        return ids;
    }
};

} // namespace

class TstSpecRegister : public QObject {
    Q_OBJECT
private slots:
    void filters_data() {
        QTest::addColumn<QString>("firm");
        QTest::addColumn<QString>("drawee");
        QTest::addColumn<QString>("receiving");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("expected");
        const QDate jan1(2025, 1, 1), dec31(2025, 12, 31);
        QTest::newRow("all of this year") << ""
                                          << ""
                                          << "" << jan1 << dec31 << QStringList{"s1", "s2", "s3"};
        QTest::newRow("firm") << "alfa"
                              << ""
                              << "" << jan1 << dec31 << QStringList{"s1", "s2"};
        QTest::newRow("drawee") << ""
                                << "intesa"
                                << "" << jan1 << dec31 << QStringList{"s1", "s3"};
        QTest::newRow("receiving bank")
            << ""
            << ""
            << "komercijalna" << jan1 << dec31 << QStringList{"s1", "s2"};
        QTest::newRow("all three")
            << "alfa"
            << "intesa"
            << "komercijalna" << QDate(2024, 1, 1) << dec31 << QStringList{"s4", "s1"};
        QTest::newRow("one day, first") << ""
                                        << ""
                                        << "" << jan1 << jan1 << QStringList{"s1"};
        QTest::newRow("one day, last") << ""
                                       << ""
                                       << "" << dec31 << dec31 << QStringList{"s3"};
        QTest::newRow("from after to") << ""
                                       << ""
                                       << "" << dec31 << jan1 << QStringList{};
    }
    void filters() {
        QFETCH(QString, firm);
        QFETCH(QString, drawee);
        QFETCH(QString, receiving);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, expected);
        Register f;
        f.app.options.autoFil = false;
        f.tab->activate();
        const QHash<QString, int> ids{
            {"alfa", f.alfa}, {"intesa", f.intesa}, {"komercijalna", f.komercijalna}};
        f.box("firmFilter")->selectById(firm.isEmpty() ? -1 : ids[firm]);
        f.box("draweeFilter")->selectById(drawee.isEmpty() ? -1 : ids[drawee]);
        f.box("receivingBankFilter")->selectById(receiving.isEmpty() ? -1 : ids[receiving]);
        f.date("dateFromEdit")->setDate(from);
        f.date("dateToEdit")->setDate(to);
        f.tab->findChild<QToolButton*>("filterButton")->click();
        QList<int> want;
        for (const QString& n : expected)
            want << f.idOf(n);
        QList<int> got = f.shownIds();
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        QCOMPARE(got, want);
        QVERIFY(f.app.ui.shown.isEmpty());
    }

    void initialDates() {
        Register f;
        QCOMPARE(f.date("dateFromEdit")->date(), QDate(2025, 1, 1));
        QCOMPARE(f.date("dateToEdit")->date(), QDate(2025, 12, 31));
    }

    // Rows show their columns; the status bar sums the records' values,
    // fractions included, for the selection and for the whole list.
    void rowsAndStatus() {
        Register f;
        f.tab->show();
        f.tab->activate();
        const auto& m = f.tab->specModel();
        QCOMPARE(m.rowCount(), 3);
        QStringList first;
        for (int c = 0; c < m.columnCount(); ++c)
            first << m.index(0, c).data().toString();
        QCOMPARE(first, (QStringList{"1.", "01.01.2025.", "1", "Alfa", "Intesa", "Komercijalna",
                                     "1,999.75"}));
        QCOMPARE(m.row(0).spec.value, 1999.75);
        QCOMPARE(m.index(0, 6).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
                 Qt::AlignRight);
        QCOMPARE(f.tab->statusText(),
                 QStringLiteral("Broj selektovanih specifikacija = [1/3]"
                                "       vrednost = [ 1,999.75 / 2,750.25 rsd ]"));
        QTest::keyClick(f.specList(), Qt::Key_A, Qt::AltModifier);
        QCOMPARE(f.specList()->selectedRowNumbers().size(), size_t(3));
        QCOMPARE(f.tab->statusText(),
                 QStringLiteral("Broj selektovanih specifikacija = [3/3]"
                                "       vrednost = [ 2,750.25 / 2,750.25 rsd ]"));
        QVERIFY(f.app.wait.timesShown() >= 2); // the load and the selection of all rows
        QCOMPARE(f.tab->chequeModel().rowCount(), 0);

        // An empty list.
        f.date("dateFromEdit")->setDate(QDate(2030, 1, 1));
        QCOMPARE(m.rowCount(), 0);
        QCOMPARE(f.tab->statusText(), QStringLiteral("Broj selektovanih specifikacija = [0/0]"
                                                     "       vrednost = [ 0.00 / 0.00 rsd ]"));
    }

    // The status text after each operation of the tab, under Serbian
    // separators as the list shows its amounts: a load, a row clicked with
    // the mouse, cheques taken out of a specification, a specification
    // deleted, a filter, a reload, every row chosen by key, and the
    // system's separators changed while the program runs.
    void statusFollowsEveryChange() {
        Register f;
        std::optional<LocaleGuard> separators;
        separators.emplace(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
        f.tab->resize(1000, 700);
        f.tab->show();
        RegisterView* list = f.specList();
        const auto click = [&](int spec) {
            const int row = int(f.shownIds().indexOf(spec));
            const QRect cell = list->visualRect(f.tab->specModel().index(row, 2));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        };
        struct Step {
            const char* what;
            std::function<void()> act;
            QString expected; // after "Broj selektovanih specifikacija = "
        };
        const QList<Step> steps = {
            {"load: the first row selected", [&] { f.tab->activate(); },
             "[1/3]       vrednost = [ 1.999,75 / 2.750,25 rsd ]"},
            {"a row clicked", [&] { click(f.s2); },
             "[1/3]       vrednost = [ 500,00 / 2.750,25 rsd ]"},
            {"a cheque taken out of the first specification",
             [&] {
                 click(f.s1);
                 selectRows(f.specChequeList(), {0}); // A1, 1.200,50
                 f.app.ui.answerYes();
                 QTest::keyClick(f.specChequeList(), Qt::Key_Delete);
             },
             "[1/3]       vrednost = [ 799,25 / 1.549,75 rsd ]"},
            {"a specification deleted",
             [&] {
                 click(f.s2);
                 f.app.ui.answerYes();
                 QTest::keyClick(list, Qt::Key_Delete);
             },
             "[0/2]       vrednost = [ 0,00 / 1.049,75 rsd ]"},
            {"filtered from last year: the first row of last year",
             [&] { f.date("dateFromEdit")->setDate(QDate(2024, 1, 1)); },
             "[1/3]       vrednost = [ 100,00 / 1.149,75 rsd ]"},
            {"reloaded", [&] { f.tab->findChild<QToolButton*>("filterButton")->click(); },
             "[1/3]       vrednost = [ 100,00 / 1.149,75 rsd ]"},
            {"every row chosen by key", [&] { QTest::keyClick(list, Qt::Key_A, Qt::AltModifier); },
             "[3/3]       vrednost = [ 1.149,75 / 1.149,75 rsd ]"},
            {"the system's separators changed",
             [&] {
                 separators.reset();
                 separators.emplace(QLocale(QLocale::English, QLocale::UnitedStates));
                 QEvent change(QEvent::LocaleChange);
                 QApplication::sendEvent(f.tab.get(), &change);
             },
             "[3/3]       vrednost = [ 1,149.75 / 1,149.75 rsd ]"},
        };
        for (const Step& step : steps) {
            step.act();
            QVERIFY2(f.app.ui.unexpected.isEmpty(),
                     qPrintable(step.what + (": " + f.app.ui.unexpected.join('\n'))));
            const QString want = "Broj selektovanih specifikacija = " + step.expected;
            QVERIFY2(f.tab->statusText() == want,
                     qPrintable(QStringLiteral("%1\n   got: %2\n  want: %3")
                                    .arg(QLatin1String(step.what), f.tab->statusText(), want)));
        }
        QCOMPARE(f.count("select count(*) from specifikacije"), 3);
        QVERIFY(f.inconsistencies().isEmpty());
    }

    void chequeListFollowsTheSelection() {
        Register f;
        f.tab->activate();
        const auto& cheques = f.tab->chequeModel();
        QCOMPARE(cheques.rowCount(), 2); // the first row is selected by the load
        QStringList first;
        for (int c = 0; c < cheques.columnCount(); ++c)
            first << cheques.index(0, c).data().toString();
        QCOMPARE(first, (QStringList{"1.", "P1", "A1", "160-0000000123456-54", "10.01.2025.",
                                     "1,200.50"}));
        QCOMPARE(cheques.row(1).cek.iznos, 799.25);
        QCOMPARE(cheques.row(1).cek.id_spec, f.s1);

        selectRows(f.specList(), {0, 1});
        QCOMPARE(cheques.rowCount(), 0);
        selectRows(f.specList(), {1});
        QCOMPARE(cheques.rowCount(), 1);
        QCOMPARE(cheques.row(0).cek.id, f.c3);
        selectRows(f.specList(), {});
        QCOMPARE(cheques.rowCount(), 0);
        f.specList()->selectOnly(0);
        QCOMPARE(cheques.rowCount(), 2);
    }

    void deleteSpecifications_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("confirmed") << true;
        QTest::newRow("declined") << false;
    }
    // The cheques of deleted specifications become unrealised and unlinked,
    // and the next creation picks them up again.
    void deleteSpecifications() {
        QFETCH(bool, yes);
        Register f;
        f.tab->activate();
        selectRows(f.specList(), {0, 2});
        yes ? f.app.ui.answerYes() : f.app.ui.answerNo();
        f.button("deleteSpecificationsButton")->click();
        QCOMPARE(f.app.ui.shown.size(), 1);
        QCOMPARE(f.app.ui.shown[0].kind, QStringLiteral("question"));
        QCOMPARE(f.app.ui.shown[0].title, QStringLiteral("Provera"));
        QCOMPARE(f.app.ui.shown[0].text, kAsk);
        if (!yes) {
            QCOMPARE(f.tab->specModel().rowCount(), 3);
            QCOMPARE(f.count("select count(*) from specifikacije"), 4);
            QCOMPARE(f.count("select count(*) from cekovi where realizovano=true"), 5);
            return;
        }
        QCOMPARE(f.shownIds(), QList<int>{f.s2});
        QCOMPARE(f.tab->specModel().index(0, 0).data().toString(), QStringLiteral("2."));
        QCOMPARE(f.tab->chequeModel().rowCount(), 0);
        QCOMPARE(f.count("select count(*) from specifikacije"), 2);
        QCOMPARE(f.count(QStringLiteral("select count(*) from specifikacije where id in (%1,%2)")
                             .arg(f.s1)
                             .arg(f.s3)),
                 0);
        const auto back = f.app.db.rows(
            QStringLiteral("select id,realizovano,id_spec from cekovi where realizovano=false "
                           "order by id"));
        QCOMPARE(back.size(), 3);
        for (const auto& r : back) {
            QVERIFY(QList<int>({f.c1, f.c2, f.c4}).contains(r[0].toInt()));
            QCOMPARE(r[1].toInt(), 0);
            QCOMPARE(r[2].toInt(), 0);
        }
        QCOMPARE(f.count(QStringLiteral("select count(*) from cekovi where id_spec=%1").arg(f.s2)),
                 1);

        specs::CreationInput in;
        in.firm = f.alfa;
        in.receivingBank = f.komercijalna;
        in.dueFrom = QDate(2025, 2, 10);
        in.dueTo = QDate(2025, 2, 10);
        in.created = QDate(2025, 3, 15);
        in.orderDue = QDate(2025, 3, 16);
        const auto made = specs::createSpecifications(f.app.database, in);
        QCOMPARE(made.size(), size_t(1));
        QCOMPARE(
            f.app.db
                .scalar(
                    QStringLiteral("select vrednost from specifikacije where id=%1").arg(made[0]))
                .toDouble(),
            1999.75);
    }

    // A failure after the first statement leaves the file and the list as
    // they were, also after a later commit.
    void deleteFailingPartWayChangesNothing() {
        Register f;
        f.app.db.exec("create trigger no_delete before delete on specifikacije "
                      "begin select raise(abort, 'brisanje odbijeno'); end");
        f.tab->activate();
        f.specList()->selectOnly(0);
        f.app.ui.answerYes();
        f.button("deleteSpecificationsButton")->click();
        QCOMPARE(f.app.ui.texts("failure"), QStringList{"brisanje odbijeno"});
        QCOMPARE(f.tab->specModel().rowCount(), 3);
        f.app.database.commitRetain();
        QCOMPARE(f.count("select count(*) from cekovi where realizovano=true"), 5);
        QCOMPARE(f.count(QStringLiteral("select count(*) from cekovi where id_spec=%1").arg(f.s1)),
                 2);
    }

    // Taking cheques out lowers the total in the file, in the row and in its
    // record; the last one out leaves 0.00.
    void takeChequesOut() {
        Register f;
        f.tab->show();
        f.tab->activate();
        selectRows(f.specChequeList(), {0});
        f.app.ui.answerYes();
        f.button("takeOutChequesButton")->click();
        QCOMPARE(f.app.ui.texts("question"), QStringList{kAsk});
        auto value = [&] {
            return f.app.db
                .scalar(QStringLiteral("select vrednost from specifikacije where id=%1").arg(f.s1))
                .toDouble();
        };
        QCOMPARE(value(), 799.25);
        QCOMPARE(f.tab->specModel().index(0, 6).data().toString(), QStringLiteral("799.25"));
        QCOMPARE(f.tab->specModel().row(0).spec.value, 799.25);
        QCOMPARE(f.tab->chequeModel().rowCount(), 1);
        const auto out = f.app.db.rows(
            QStringLiteral("select realizovano,id_spec from cekovi where id=%1").arg(f.c1));
        QCOMPARE(out[0][0].toInt(), 0);
        QCOMPARE(out[0][1].toInt(), 0);

        // Declined: nothing happens.
        selectRows(f.specChequeList(), {0});
        f.app.ui.answerNo();
        QTest::keyClick(f.specChequeList(), Qt::Key_Delete);
        QCOMPARE(f.tab->chequeModel().rowCount(), 1);
        QCOMPARE(value(), 799.25);

        f.app.ui.answerYes();
        QTest::keyClick(f.specChequeList(), Qt::Key_Delete);
        QCOMPARE(f.tab->chequeModel().rowCount(), 0);
        QVERIFY(qAbs(value()) < 0.005);
        QCOMPARE(f.tab->specModel().index(0, 6).data().toString(), QStringLiteral("0.00"));
        QCOMPARE(f.count("select count(*) from specifikacije"), 4);
        QCOMPARE(f.count(QStringLiteral("select count(*) from cekovi where id_spec=%1").arg(f.s1)),
                 0);
        QVERIFY(f.app.ui.unexpected.isEmpty());
    }

    // Another program corrected a cheque's amount (and the specification's
    // value with it) after the list was read: the value drops by the amounts
    // the file holds, not by those the list still shows.
    void takeOutOfAStaleList() {
        Register f;
        f.tab->activate();
        QCOMPARE(f.tab->chequeModel().row(1).cek.iznos, 799.25);
        f.release();
        f.app.db.exec(QStringLiteral("update cekovi set iznos=800 where id=%1").arg(f.c2));
        f.app.db.exec(
            QStringLiteral("update specifikacije set vrednost=2000.5 where id=%1").arg(f.s1));
        const QString value =
            QStringLiteral("select vrednost from specifikacije where id=%1").arg(f.s1);

        selectRows(f.specChequeList(), {1});
        f.app.ui.answerYes();
        f.button("takeOutChequesButton")->click();
        QCOMPARE(f.app.db.scalar(value).toDouble(), 1200.5);
        QCOMPARE(f.tab->specModel().row(0).spec.value, 1200.5);
        QCOMPARE(f.tab->specModel().index(0, 6).data().toString(), QStringLiteral("1,200.50"));

        selectRows(f.specChequeList(), {0});
        f.app.ui.answerYes();
        f.button("takeOutChequesButton")->click();
        QCOMPARE(f.app.db.scalar(value).toDouble(), 0.0);
        QCOMPARE(f.tab->chequeModel().rowCount(), 0);
        QVERIFY(f.app.ui.unexpected.isEmpty());
    }

    // Another PC changed the specification after this list of its cheques
    // was read: only the cheques still on it are taken out, the others stay
    // where the other PC put them, the user is told and sees the register as
    // it is now.
    void takeOutChangedOnAnotherPc_data() {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        for (bool server : kEngines) {
            engineRow("specification deleted, its cheque realised again", server)
                << "deleted"
                << "Specifikacija je u međuvremenu obrisana!";
            engineRow("a cheque moved to another specification", server)
                << "moved"
                << "Ček sa ser.brojem: \"A1\" više nije na ovoj specifikaciji!";
            engineRow("a cheque taken out and deleted", server)
                << "gone"
                << "Ček sa ser.brojem: \"A1\" više nije na ovoj specifikaciji!";
        }
    }
    void takeOutChangedOnAnotherPc() {
        FETCH_ENGINE(server);
        QFETCH(QString, change);
        QFETCH(QString, message);
        Register f(server);
        f.tab->activate();
        QCOMPARE(f.shownIds().value(0), f.s1);
        selectRows(f.specChequeList(), {0, 1});
        f.release();
        int other = f.s2; // where the other PC put the first cheque
        if (change == "deleted") {
            f.app.db.exec(
                QStringLiteral("update cekovi set id_spec=0,realizovano=false where id_spec=%1")
                    .arg(f.s1));
            f.app.db.exec(QStringLiteral("delete from specifikacije where id=%1").arg(f.s1));
            other = f.addSpec(4, f.alfa, f.intesa, f.komercijalna, "2025-03-01", 1200.5);
            f.app.db.exec(QStringLiteral("update cekovi set id_spec=%1,realizovano=true where "
                                         "id=%2")
                              .arg(other)
                              .arg(f.c1));
        } else {
            f.app.db.exec(
                QStringLiteral("update specifikacije set vrednost=799.25 where id=%1").arg(f.s1));
            if (change == "moved") {
                f.app.db.exec(
                    QStringLiteral("update cekovi set id_spec=%1 where id=%2").arg(f.s2).arg(f.c1));
                f.app.db.exec(QStringLiteral("update specifikacije set vrednost=1700.5 where id=%1")
                                  .arg(f.s2));
            } else {
                f.app.db.exec(QStringLiteral("delete from cekovi where id=%1").arg(f.c1));
            }
        }
        f.app.ui.answerYes();
        f.button("takeOutChequesButton")->click();
        QCOMPARE(f.inconsistencies(), QStringList{});
        QCOMPARE(f.app.ui.texts("error"), QStringList{message});
        const auto where = [&](int id) {
            return f.app.db.rows(
                QStringLiteral("select id_spec,realizovano from cekovi where id=%1").arg(id));
        };
        QCOMPARE(where(f.c2), (QList<QVariantList>{{0, 0}}));
        const QList<QVariantList> first =
            change == "gone" ? QList<QVariantList>{} : QList<QVariantList>{{other, 1}};
        QCOMPARE(where(f.c1), first);
        if (change == "deleted") {
            QVERIFY(!f.shownIds().contains(f.s1));
            QVERIFY(f.shownIds().contains(other));
        } else {
            QCOMPARE(f.shownIds().value(0), f.s1);
            QCOMPARE(f.tab->specModel().row(0).spec.value, 0.0);
            QCOMPARE(f.tab->chequeModel().rowCount(), 0);
        }
        QVERIFY(f.app.ui.unexpected.isEmpty());
    }

    // On a server a creation run on another PC reads the sums of the
    // unrealised cheques and marks them realised in statements of their own:
    // cheques unrealised in between (taken out, or freed by deleting their
    // specification) would be realised onto a specification whose value
    // leaves them out. Unrealising waits for the run. (On the file the run
    // holds the write lock throughout.)
    void unrealisingWaitsForACreationRun_data() {
        QTest::addColumn<bool>("deleting"); // the specification, else its cheque taken out
        QTest::newRow("cheque taken out") << false;
        QTest::newRow("specification deleted") << true;
    }
    void unrealisingWaitsForACreationRun() {
        FETCH_SERVER();
        QFETCH(bool, deleting);
        Register f(true);
        const int due =
            f.app.db.addCheque(f.alfa, f.unit, f.intesa, 300, "2025-01-10", "2025-02-10", "E1");
        // The run stops at its first specification, after reading the sums,
        // until the gate opens.
        f.app.db.exec("create function hold_run() returns trigger language plpgsql as $$ "
                      "begin perform pg_advisory_xact_lock_shared(99, 1); return new; end $$; "
                      "create trigger hold_run before insert on specifikacije "
                      "for each row execute function hold_run()");
        Database gate, otherPc, program;
        for (Database* db : {&gate, &otherPc, &program})
            f.app.db.open(*db);
        gate.lockForUpdate(99, 1);
        const auto waiting = [&] {
            return f.count("select count(*) from pg_locks where not granted");
        };
        QString runError, programError;
        std::atomic<bool> programDone = false;
        std::thread run, change;
        // Also when a check fails half-way: the run goes on and both end.
        auto finish = qScopeGuard([&] {
            gate.rollback();
            for (std::thread* t : {&run, &change})
                if (t->joinable())
                    t->join();
        });
        run = std::thread([&] {
            specs::CreationInput in;
            in.firm = f.alfa;
            in.receivingBank = f.komercijalna;
            in.dueFrom = in.dueTo = QDate(2025, 2, 10);
            in.created = QDate(2025, 3, 15);
            in.orderDue = QDate(2025, 3, 16);
            try {
                specs::createSpecifications(otherPc, in);
            } catch (const std::exception& e) {
                runError = QString::fromUtf8(e.what());
            }
        });
        QTRY_COMPARE(waiting(), 1);
        change = std::thread([&] {
            SpecsStore store(program);
            try {
                if (deleting)
                    store.remove({f.s1});
                else
                    store.takeOut({f.c1}, f.s1);
            } catch (const std::exception& e) {
                programError = QString::fromUtf8(e.what());
            }
            programDone = true;
        });
        // Done already, or waiting for the run.
        QTRY_VERIFY(programDone || waiting() == 2);
        finish.dismiss();
        gate.rollback();
        run.join();
        change.join();
        QCOMPARE(runError, QString());
        QCOMPARE(programError, QString());
        QCOMPARE(f.inconsistencies(), QStringList{});
        // The run realised the cheque that was due when it read them.
        QCOMPARE(f.count(QStringLiteral("select count(*) from cekovi where id=%1 and "
                                        "realizovano=true")
                             .arg(due)),
                 1);
    }

    // The second statement failing: the cheques stay linked and the value
    // stays in the file, also after a later commit, and neither list changes.
    void takeOutFailingPartWayChangesNothing() {
        Register f;
        f.tab->activate();
        selectRows(f.specChequeList(), {0});
        const auto chequeIds = [&] {
            QList<int> ids;
            for (const SpecChequeRow& r : f.tab->chequeModel().rows())
                ids << r.cek.id;
            return ids;
        };
        QCOMPARE(chequeIds(), (QList<int>{f.c1, f.c2}));
        const QStringList valuesShown = f.column(f.tab->specModel(), 6);
        // The program's reads hold the file; let go of it to change the schema.
        f.app.database.rollback();
        f.app.db.exec("create trigger no_value before update on specifikacije "
                      "begin select raise(abort, 'izmena odbijena'); end");
        f.app.ui.answerYes();
        f.button("takeOutChequesButton")->click();
        QCOMPARE(f.app.ui.texts("failure"), QStringList{"izmena odbijena"});
        QCOMPARE(chequeIds(), (QList<int>{f.c1, f.c2}));
        QCOMPARE(f.column(f.tab->specModel(), 6), valuesShown);
        QCOMPARE(f.tab->specModel().row(0).spec.value, 1999.75);
        const QString linked = QStringLiteral("select id from cekovi where id_spec=%1 and "
                                              "realizovano=true order by id")
                                   .arg(f.s1);
        const QString value =
            QStringLiteral("select vrednost from specifikacije where id=%1").arg(f.s1);
        QCOMPARE(f.app.db.rows(linked), (QList<QVariantList>{{f.c1}, {f.c2}}));
        QCOMPARE(f.app.db.scalar(value).toDouble(), 1999.75);

        // The next take-out commits only its own cheque.
        f.app.db.exec("drop trigger no_value");
        selectRows(f.specChequeList(), {1});
        f.app.ui.answerYes();
        f.button("takeOutChequesButton")->click();
        QCOMPARE(f.app.ui.texts("failure").size(), 1);
        QCOMPARE(f.app.db.rows(linked), (QList<QVariantList>{{f.c1}}));
        QCOMPARE(f.app.db.scalar(value).toDouble(), 1200.50);
        QCOMPARE(chequeIds(), QList<int>{f.c1});
        QCOMPARE(f.tab->specModel().index(0, 6).data().toString(), QStringLiteral("1,200.50"));
    }

    void keys() {
        Register f;
        f.tab->show();
        f.tab->activate();
        const int rowsBefore = f.tab->specModel().rowCount();

        // Enter and Return do nothing.
        QTest::keyClick(f.specList(), Qt::Key_Return);
        QTest::keyClick(f.specList(), Qt::Key_Enter);
        QVERIFY(f.app.ui.shown.isEmpty());
        QCOMPARE(f.app.ui.dialogsRun, 0);
        QCOMPARE(f.specList()->selectedRowNumbers(), std::vector<int>{0});
        QCOMPARE(f.tab->specModel().rowCount(), rowsBefore);

        // Insert opens the creation dialog.
        QString title;
        f.app.ui.answerDialog([&](QDialog& d) {
            title = d.windowTitle();
            d.reject();
        });
        QTest::keyClick(f.specList(), Qt::Key_Insert);
        QCOMPARE(title, QStringLiteral("Automatsko kreiranje specifikacija"));

        // Delete asks before deleting.
        f.app.ui.answerNo();
        QTest::keyClick(f.specList(), Qt::Key_Delete);
        QCOMPARE(f.app.ui.texts("question"), QStringList{kAsk});

        // Alt+A in the cheque list selects every cheque.
        QTest::keyClick(f.specChequeList(), Qt::Key_A, Qt::AltModifier);
        QCOMPARE(f.specChequeList()->selectedRowNumbers(), (std::vector<int>{0, 1}));
        // A mouse release refreshes the status bar.
        selectRows(f.specList(), {0, 1});
        QTest::mouseRelease(f.specList()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(f.tab->statusText().contains(QStringLiteral("[2/3]")));
        QVERIFY(f.app.ui.unexpected.isEmpty());
    }

    // The change handler always remembers the firm and the receiving bank;
    // it reloads only with AutoFil on.
    void filterChange_data() {
        QTest::addColumn<bool>("autoFil");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("rows");
        QTest::newRow("date, AutoFil on") << true << "date" << 4;
        QTest::newRow("date, AutoFil off") << false << "date" << 2;
        QTest::newRow("drawee chosen, AutoFil on") << true << "drawee" << 2;
        QTest::newRow("drawee chosen, AutoFil off") << false << "drawee" << 2;
    }
    void filterChange() {
        QFETCH(bool, autoFil);
        QFETCH(QString, change);
        QFETCH(int, rows);
        Register f;
        f.app.options.autoFil = autoFil;
        f.app.options.remembered.specFirm = f.alfa;
        f.app.options.remembered.receivingBank = f.komercijalna;
        f.tab->show();
        f.tab->activate();
        QCOMPARE(f.shownIds(), (QList<int>{f.s1, f.s2}));
        f.app.options.remembered.specFirm = 77;
        f.app.options.remembered.receivingBank = 88;
        f.release();
        const int s5 = f.addSpec(4, f.alfa, f.intesa, f.komercijalna, "2025-03-01", 10);
        if (change == "date") {
            f.date("dateFromEdit")->setDate(QDate(2024, 12, 31));
        } else {
            QTest::keyClick(f.box("draweeFilter"), Qt::Key_Down); // the user picks the first bank
            QCOMPARE(f.box("draweeFilter")->selectedId(), f.intesa);
        }
        QCOMPARE(f.tab->specModel().rowCount(), rows);
        if (autoFil && change == "drawee")
            QCOMPARE(f.shownIds(), (QList<int>{f.s1, s5}));
        QCOMPARE(f.app.options.remembered.specFirm, f.alfa);
        QCOMPARE(f.app.options.remembered.receivingBank, f.komercijalna);
    }

    // Backspace puts a box back on "<sve>" and reloads at once, whatever
    // AutoFil says; it is no choice to remember.
    void backspaceReloads_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("draweeFilter") << "draweeFilter";
        QTest::newRow("firmFilter") << "firmFilter";
        QTest::newRow("receivingBankFilter") << "receivingBankFilter";
    }
    void backspaceReloads() {
        QFETCH(QString, name);
        Register f;
        f.app.options.autoFil = false;
        f.tab->show();
        f.tab->activate();
        FilterBox* box = f.box(name.toLatin1().constData());
        box->selectById(name == "firmFilter" ? f.beta : f.otp);
        f.tab->findChild<QToolButton*>("filterButton")->click();
        QVERIFY(f.tab->specModel().rowCount() <= 1);
        f.app.options.remembered.specFirm = 55;
        f.release();
        f.addSpec(5, f.alfa, f.komercijalna, f.komercijalna, "2025-04-01", 1);
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->selectedIndex(), 0);
        QCOMPARE(f.tab->specModel().rowCount(), 4);
        QCOMPARE(f.app.options.remembered.specFirm, 55);
    }

    void rememberedIdsThatNoLongerExist() {
        Register f;
        f.app.options.remembered.specFirm = 999;
        f.app.options.remembered.receivingBank = 998;
        f.tab->activate();
        QCOMPARE(f.box("firmFilter")->selectedIndex(), -1);
        QCOMPARE(f.box("receivingBankFilter")->selectedIndex(), -1);
        QCOMPARE(f.box("draweeFilter")->selectedIndex(), 0);
        QCOMPARE(f.tab->specModel().rowCount(), 3); // both firms, every receiving bank
        QCOMPARE(f.box("firmFilter")->count(), 3);
        QCOMPARE(f.box("firmFilter")->itemText(0), QStringLiteral("<sve>"));
        QCOMPARE(f.box("receivingBankFilter")->count(), 4);
        // A change stores the boxes without selection as "<sve>".
        f.date("dateToEdit")->setDate(QDate(2025, 12, 30));
        QCOMPARE(f.app.options.remembered.specFirm, -1);
        QCOMPARE(f.app.options.remembered.receivingBank, -1);
    }

    // The pickers leave "<sve>" out, select by id and do not count as a
    // choice to remember; the firm and receiving-bank pickers reload.
    void pickers_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("firm") << "pickFirmButton"
                              << "firmFilter"
                              << "PRETRAGA FIRMI" << true;
        QTest::newRow("drawee") << "pickDraweeButton"
                                << "draweeFilter"
                                << "PRETRAGA BANAKA" << false;
        QTest::newRow("receiving") << "pickReceivingBankButton"
                                   << "receivingBankFilter"
                                   << "PRETRAGA BANAKA" << true;
    }
    void pickers() {
        QFETCH(QString, button);
        QFETCH(QString, boxName);
        QFETCH(QString, title);
        QFETCH(bool, reloads);
        Register f;
        f.tab->activate();
        f.release();
        // Matches the first firm and the first bank, so a reload shows it.
        const int s6 = f.addSpec(6, f.alfa, f.intesa, f.intesa, "2025-05-05", 1);
        QString shownTitle, firstEntry;
        f.app.ui.answerDialog([&](QDialog& d) {
            shownTitle = d.windowTitle();
            auto* lista = d.findChild<QListWidget*>("entryList");
            firstEntry = lista->item(0)->text();
            lista->setCurrentRow(0);
            d.findChild<QPushButton*>("okButton")->click();
        });
        f.tab->findChild<QToolButton*>(button)->click();
        QCOMPARE(shownTitle, title);
        QVERIFY(firstEntry != QStringLiteral("<sve>"));
        FilterBox* box = f.box(boxName.toLatin1().constData());
        QCOMPARE(box->selectedIndex(), 1);
        QCOMPARE(box->currentText(), firstEntry);
        QCOMPARE(f.app.options.remembered.specFirm, -1);
        QCOMPARE(f.app.options.remembered.receivingBank, 0);
        QCOMPARE(f.shownIds().contains(s6), reloads);
    }

    // Showing the tab again puts the drawee back on "<sve>" and the firm and
    // the receiving bank back on the remembered ids, whatever was picked.
    void tabShownAgainForgetsPicks() {
        Register f;
        f.app.options.remembered.specFirm = f.alfa;
        f.app.options.remembered.receivingBank = f.komercijalna;
        f.tab->activate();
        QCOMPARE(f.shownIds(), (QList<int>{f.s1, f.s2}));
        auto pick = [&](const char* button, const QString& text) {
            f.app.ui.answerDialog([text](QDialog& d) {
                auto* lista = d.findChild<QListWidget*>("entryList");
                const auto found = lista->findItems(text, Qt::MatchExactly);
                if (found.size() == 1)
                    lista->setCurrentItem(found.first());
                d.findChild<QPushButton*>("okButton")->click();
            });
            f.tab->findChild<QToolButton*>(button)->click();
        };
        pick("pickFirmButton", "Beta");
        pick("pickReceivingBankButton", "Intesa");
        pick("pickDraweeButton", "OTP");
        QCOMPARE(f.box("firmFilter")->selectedId(), f.beta);
        QCOMPARE(f.box("receivingBankFilter")->selectedId(), f.intesa);
        QCOMPARE(f.box("draweeFilter")->selectedId(), f.otp);
        QCOMPARE(f.shownIds(), QList<int>{f.s3});

        f.tab->activate();
        QCOMPARE(f.box("draweeFilter")->selectedIndex(), 0);
        QCOMPARE(f.box("draweeFilter")->currentText(), QStringLiteral("<sve>"));
        QCOMPARE(f.box("firmFilter")->selectedId(), f.alfa);
        QCOMPARE(f.box("receivingBankFilter")->selectedId(), f.komercijalna);
        QCOMPARE(f.shownIds(), (QList<int>{f.s1, f.s2}));
        QVERIFY(f.app.ui.unexpected.isEmpty());
    }

    void contextMenu() {
        Register f;
        f.tab->show();
        f.tab->activate();
        struct Item {
            const char* name;
            QString caption;
            QKeySequence shortcut;
            bool enabled;
        };
        const Item items[] = {
            {"printAllSpecificationsAction", "Štampaj sve", QKeySequence("Ctrl+S"), true},
            {"printSelectedSpecificationsAction", "Štampaj selektovano", {}, true},
            {"printAllSummaryAction", "Štampaj sve", QKeySequence("Ctrl+Z"), true},
            {"printSelectedSummaryAction", "Štampaj selektovano", {}, true},
            {"printAllRecapitulationAction", "Štampaj sve", {}, true},
            {"printSelectedRecapitulationAction", "Štampaj selektovano", {}, true},
            {"printAllPaymentOrdersAction", "Štampaj sve", {}, true},
            {"printSelectedPaymentOrdersAction", "Štampaj selektovane", {}, true},
            {"wingsTransferAction", "Wings transfer (clipboard)", {}, true},
        };
        for (const Item& i : items) {
            auto* a = f.tab->findChild<QAction*>(i.name);
            QVERIFY2(a, i.name);
            QCOMPARE(a->text(), i.caption);
            QCOMPARE(a->shortcut(), i.shortcut);
            QCOMPARE(a->isEnabled(), i.enabled);
        }
        QStringList top;
        for (QAction* a : f.tab->contextMenu()->actions())
            top << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(top, (QStringList{"Specifikacija čekova", "Zbirna specifikacija",
                                   "Rekapitulacija po jedinicama", "Virmani", "-", "Izvoz čekova",
                                   "-", "Izvezi u CSV..."}));
        QCOMPARE(f.tab->contextMenu()->actions()[4]->objectName(),
                 QStringLiteral("exportSeparator"));
        QCOMPARE(f.tab->printSelectedAction(SpecRegister::Document::PaymentOrders)->objectName(),
                 QStringLiteral("printSelectedPaymentOrdersAction"));

        // Every "Štampaj sve" selects all rows first.
        for (const char* name : {"printAllSpecificationsAction", "printAllSummaryAction",
                                 "printAllRecapitulationAction", "printAllPaymentOrdersAction"}) {
            f.specList()->selectOnly(1);
            f.tab->findChild<QAction*>(name)->trigger();
            QCOMPARE(f.specList()->selectedRowNumbers().size(), size_t(3));
        }
        // The shortcuts work from the list.
        QApplication::setActiveWindow(f.tab.get());
        QVERIFY(QTest::qWaitForWindowActive(f.tab.get()));
        for (auto key : {Qt::Key_S, Qt::Key_Z}) {
            f.specList()->setFocus();
            f.specList()->selectOnly(0);
            QTest::keyClick(f.specList(), key, Qt::ControlModifier);
            QCOMPARE(f.specList()->selectedRowNumbers().size(), size_t(3));
        }
        // With every filter on "<sve>" each document warns and stops.
        const QString spec =
            QStringLiteral("Ukoliko želite štampati specifikacije, morate izabrati firmu!");
        const QString summary = QStringLiteral("Ukoliko želite zbirnu specifikaciju, morate "
                                               "izabrati firmu i prijemno mesto (banku)!");
        QCOMPARE(f.app.ui.texts(),
                 (QStringList{spec, summary,
                              QStringLiteral("Ukoliko želite rekapitulaciju po jedinicama, "
                                             "morate izabrati firmu!"),
                              QStringLiteral("Ukoliko želite štampati virmane, morate izabrati "
                                             "firmu!"),
                              spec, summary}));
        QCOMPARE(f.app.ui.dialogsRun, 0);
    }

    // Each print item of the menu reaches its document: the reports open
    // their preview with the selected specifications' pages, the matrix
    // payment orders go out as one raw job per copy of each order.
    void printItemsReachTheirDocuments() {
        Register f;
        f.tab->show();
        f.tab->activate();
        for (const char* name : {"spec.lrf", "zbirna-spec.lrf", "zbirna-spec-po-jedinicama.lrf"})
            QVERIFY(QFile::copy(QStringLiteral(TALIRO_REPORTS_DIR "/") + name,
                                QDir(f.app.db.dir()).filePath(name)));
        f.box("firmFilter")->selectById(f.alfa);
        f.box("receivingBankFilter")->selectById(f.komercijalna);
        f.tab->findChild<QToolButton*>("filterButton")->click();
        QList<int> shown = f.shownIds();
        std::sort(shown.begin(), shown.end());
        QCOMPARE(shown, (QList<int>{f.s1, f.s2}));

        QStringList previews;
        auto closePreview = [&previews](QDialog& d) {
            auto* range = d.findChild<QLineEdit*>("pageRangeEdit");
            previews << d.windowTitle() + " | " + (range ? range->text() : "?");
            d.reject();
        };
        for (const char* name : {"printSelectedSpecificationsAction", "printSelectedSummaryAction",
                                 "printSelectedRecapitulationAction"}) {
            selectRows(f.specList(), {0});
            f.app.ui.answerDialog(closePreview);
            f.tab->findChild<QAction*>(name)->trigger();
        }
        QCOMPARE(f.app.ui.dialogsRun, 3);
        QCOMPARE(previews.size(), 3);
        for (const QString& p : previews)
            QVERIFY2(p.endsWith(" | 1-1"), qPrintable(p));
        QVERIFY2(f.app.ui.shown.isEmpty(), qPrintable(f.app.ui.texts().join('\n')));

        // Payment orders on the matrix printer: two copies of each of the
        // two specifications, in the order of the list, on the saved
        // printer (no options tab has read the printers here).
        f.app.printers.names = {QStringLiteral("Laser"), QStringLiteral("Matricni")};
        f.app.options.printerVir = 1;
        f.app.options.printerVirTip = 0;
        f.app.ui.answerInput(QStringLiteral("2"));
        f.tab->findChild<QAction*>("printAllPaymentOrdersAction")->trigger();
        QCOMPARE(f.app.ui.texts("input").size(), 1);
        QCOMPARE(f.app.rawPrinter.jobs.size(), 4);
        QVERIFY(f.app.rawPrinter.jobs[0].bytes == f.app.rawPrinter.jobs[1].bytes);
        QVERIFY(f.app.rawPrinter.jobs[1].bytes != f.app.rawPrinter.jobs[2].bytes);
        for (const auto& job : f.app.rawPrinter.jobs)
            QCOMPARE(job.printer, QStringLiteral("Matricni"));
        // Once the options tab shows a printer, that one, by its name.
        f.app.options.printerVirName = QStringLiteral("Epson LX");
        f.app.ui.answerInput(QStringLiteral("1"));
        f.tab->findChild<QAction*>("printAllPaymentOrdersAction")->trigger();
        QCOMPARE(f.app.rawPrinter.jobs.size(), 6);
        QCOMPARE(f.app.rawPrinter.jobs[4].printer, QStringLiteral("Epson LX"));
        QVERIFY(f.app.ui.unexpected.isEmpty());
    }

    void wingsTransferToClipboard() {
        Register f;
        f.tab->activate();
        QGuiApplication::clipboard()->setText(QStringLiteral("staro"));
        selectRows(f.specList(), {0, 1});
        f.tab->findChild<QAction*>("wingsTransferAction")->trigger();
        const QString text = QGuiApplication::clipboard()->text();
        QCOMPARE(text.count(QStringLiteral("\r\n")), 3 * 56);
        QCOMPARE(text.count(QStringLiteral("doc=PAR\r\ndoc=PAR\r\n")), 3);
        for (const char* pot : {"\r\npot=1200.50\r\n", "\r\npot=799.25\r\n", "\r\npot=500.00\r\n"})
            QVERIFY2(text.contains(QLatin1String(pot)), pot);
        QVERIFY(text.contains(QStringLiteral("\r\npar=Kupci\r\n")));
        const QString done = QStringLiteral(
            "Uspešno ste kopirali podatke u Clipboard, nalepite ih u transfer fajl!");
        QCOMPARE(f.app.ui.texts("information"), QStringList{done});
        QCOMPARE(f.specList()->selectedRowNumbers(), (std::vector<int>{0, 1}));

        // Nothing selected: an empty text and the same message.
        selectRows(f.specList(), {});
        f.tab->specRegister().copyWingsTransfer();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
        QCOMPARE(f.app.ui.texts("information"), (QStringList{done, done}));
    }

    // "Izvezi u CSV..." of both lists writes the selected rows when more
    // than one is selected, otherwise all, in the forms a spreadsheet reads;
    // the file of a specification's cheques is named after it. The cheque
    // list's menu opens with the mouse and the menu key.
    void exportToSpreadsheet() {
        Register f;
        f.tab->show();
        f.tab->activate();
        QTemporaryDir dir;
        auto expected = [](const QAbstractItemModel& m, const QList<int>& rows) {
            QStringList lines;
            QStringList header;
            for (int c = 0; c < m.columnCount(); ++c)
                header << m.headerData(c, Qt::Horizontal).toString();
            lines << header.join(';');
            for (int r : rows) {
                QStringList cells;
                for (int c = 0; c < m.columnCount(); ++c)
                    cells << m.index(r, c).data(kSheetTextRole).toString();
                lines << cells.join(';');
            }
            return QByteArray("\xEF\xBB\xBF") + (lines.join("\r\n") + "\r\n").toUtf8();
        };

        const int rowS1 = int(f.shownIds().indexOf(f.s1));
        const int rowS3 = int(f.shownIds().indexOf(f.s3));
        selectRows(f.specList(), {rowS3, rowS1});
        f.app.ui.answerSaveFile(dir.filePath("spec.csv"));
        f.tab->contextMenu()->actions().last()->trigger();
        QCOMPARE(readFile(dir.filePath("spec.csv")),
                 expected(f.tab->specModel(), {std::min(rowS1, rowS3), std::max(rowS1, rowS3)}));
        QVERIFY(QString::fromUtf8(readFile(dir.filePath("spec.csv")))
                    .contains(QRegularExpression(
                        "\r\n\\d+;01\\.01\\.2025;1;Alfa;Intesa;Komercijalna;1,999\\.75\r\n")));

        // One selected row is no choice: the whole list goes.
        f.specList()->selectOnly(rowS1);
        f.app.ui.answerSaveFile(dir.filePath("spec.csv"));
        f.tab->contextMenu()->actions().last()->trigger();
        QList<int> every;
        for (int r = 0; r < f.tab->specModel().rowCount(); ++r)
            every << r;
        QVERIFY(every.size() > 2);
        QCOMPARE(readFile(dir.filePath("spec.csv")), expected(f.tab->specModel(), every));

        QCOMPARE(f.tab->chequeModel().rowCount(), 2);
        QMenu* menu = f.tab->chequeContextMenu();
        QCOMPARE(menu->objectName(), QStringLiteral("specChequeContextMenu"));
        QCOMPARE(menu->actions().size(), 1);
        f.app.ui.answerSaveFile(dir.filePath("cekovi.csv"));
        menu->actions().last()->trigger();
        QCOMPARE(readFile(dir.filePath("cekovi.csv")), expected(f.tab->chequeModel(), {0, 1}));
        QCOMPARE(f.app.ui.saveQuestions.size(), 3);
        QVERIFY2(f.app.ui.saveQuestions[0].contains("/Specifikacije 2025-03-15.csv | "),
                 qPrintable(f.app.ui.saveQuestions[0]));
        QVERIFY2(f.app.ui.saveQuestions[2].contains("/Cekovi specifikacije 1 2025-03-15.csv | "),
                 qPrintable(f.app.ui.saveQuestions[2]));

        // A right click reaches the list's viewport; the menu key (turned
        // into a context menu request by the windowing system) the list.
        for (const auto reason : {QContextMenuEvent::Mouse, QContextMenuEvent::Keyboard}) {
            QWidget* target = reason == QContextMenuEvent::Mouse ? f.specChequeList()->viewport()
                                                                 : f.specChequeList();
            QContextMenuEvent request(reason, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(target, &request);
            QTRY_VERIFY(menu->isVisible());
            menu->close();
        }

        f.app.ui.cancelSaveFile();
        menu->actions().last()->trigger();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"cekovi.csv", "spec.csv"}));
        QVERIFY(f.app.ui.texts("error").isEmpty());
        QVERIFY(f.app.ui.unexpected.isEmpty());
    }

    // A failing query: the clipboard keeps what it had and no success is
    // claimed.
    void wingsTransferFailureLeavesTheClipboard() {
        Register f;
        f.tab->activate();
        selectRows(f.specList(), {0, 1});
        QGuiApplication::clipboard()->setText(QStringLiteral("staro"));
        f.app.database.rollback();
        f.app.db.exec("alter table cekovi rename to cekovi_stari");
        f.tab->findChild<QAction*>("wingsTransferAction")->trigger();
        QCOMPARE(f.app.ui.texts("failure").size(), 1);
        QVERIFY(f.app.ui.texts("failure").first().contains(QStringLiteral("cekovi")));
        QVERIFY(f.app.ui.texts("information").isEmpty());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("staro"));
        QCOMPARE(f.specList()->selectedRowNumbers(), (std::vector<int>{0, 1}));
    }

    // Both list models stay consistent through loads, sorting, selection,
    // deletion and taking cheques out.
    void modelsPassTheTester() {
        Register f;
        f.tab->show();
        QAbstractItemModelTester specs(const_cast<RowModel<SpecRow>*>(&f.tab->specModel()),
                                       QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester cheques(
            const_cast<RowModel<SpecChequeRow>*>(&f.tab->chequeModel()),
            QAbstractItemModelTester::FailureReportingMode::QtTest);
        f.tab->activate();
        f.specList()->sortByHeader(3);
        f.specList()->sortByHeader(6);
        f.specChequeList()->sortByHeader(5);
        f.specList()->selectOnly(0);
        selectRows(f.specChequeList(), {0});
        f.app.ui.answerYes();
        f.button("takeOutChequesButton")->click();
        selectRows(f.specList(), {0, 2});
        f.app.ui.answerYes();
        f.button("deleteSpecificationsButton")->click();
        f.tab->specRegister().load();
        QVERIFY(f.app.ui.texts("failure").isEmpty());
    }
};

TALIRO_TEST(TstSpecRegister)
// The store's lists on both engines in the file's order, also after a row
// changed (a server would give it last): the specifications through the
// index of a firm's numbers when a firm is chosen, otherwise through the
// one on the date; a specification's cheques in the order of entry.
class TstSpecListStore : public QObject {
    Q_OBJECT
private slots:
    void specifications_data() {
        QTest::addColumn<bool>("server");
        QTest::addColumn<bool>("firm");
        QTest::addColumn<QStringList>("expected");
        for (bool server : kEngines) {
            engineRow("every firm: by date", server)
                << false << QStringList{"6", "1", "1", "2", "3", "4"};
            engineRow("a firm: by number", server) << true << QStringList{"1", "2", "3", "4", "6"};
        }
    }
    void specifications() {
        FETCH_ENGINE(server);
        QFETCH(bool, firm);
        QFETCH(QStringList, expected);
        DocumentDb d(server);
        // The highest number, dated first.
        d.spec(d.alfa, 6, d.intesa, d.postanska, "2025-01-05");
        d.db.exec(
            QStringLiteral("UPDATE specifikacije SET vrednost=vrednost+1 WHERE id=%1").arg(d.s1));
        Database db;
        d.db.open(db);
        SpecsStore store(db);
        SpecFilter f;
        if (firm)
            f.firm = d.alfa;
        f.from = DocumentDb::yearFrom();
        f.to = DocumentDb::yearTo();
        QStringList numbers;
        for (const SpecRow& r : store.list(f))
            numbers << r.br;
        QCOMPARE(numbers, expected);
    }

    void chequesOfASpecification_data() { addEngineRows(); }
    void chequesOfASpecification() {
        FETCH_ENGINE(server);
        DocumentDb d(server);
        // Taken out and put back.
        d.db.exec("UPDATE cekovi SET id_spec=0 WHERE ser_br='AA1001'");
        d.db.exec(QStringLiteral("UPDATE cekovi SET id_spec=%1 WHERE ser_br='AA1001'").arg(d.s1));
        Database db;
        d.db.open(db);
        SpecsStore store(db);
        QStringList serials;
        for (const SpecChequeRow& r : store.cheques(d.s1))
            serials << r.cek.ser_br;
        QCOMPARE(serials, (QStringList{"AA1001", "AA1002"}));
    }
};

TALIRO_TEST(TstSpecListStore)
#include "tst_register.moc"
