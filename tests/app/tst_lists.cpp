/*
 * Checks how a RegisterView sorts, selects and reacts to double clicks over small in-memory row
 * models, and that a real register of banks sorts the same way. The sorting test is driven by
 * data: each row supplies a function that builds a list from given names and returns its view
 * together with whatever keeps it alive. The other tests build a bare view on the stack, give it a
 * model parented to it, and compare the texts in the model before or after header clicks.
 */
#include "BanksTab.h"
#include "RegisterView.h"
#include "RowModel.h"
#include "TestApp.h"
#include "TestMain.h"

#include <functional>
#include <memory>

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QTest>

namespace {
struct NameRow {
    int number;
    QString name;
};
using NameModel = RowModel<NameRow>;

// Numbers the rows from 1 in the order given, so column 0 records the load order. The parent owns
// the returned model.
NameModel* makeModel(QObject* parent, const QStringList& names) {
    auto* m = new NameModel({{"Br.", [](const NameRow& r) { return QString::number(r.number) + "."; }},
                             {"NAZIV", [](const NameRow& r) { return r.name; }}},
                            parent);
    std::vector<NameRow> rows;
    for (const QString& n : names)
        rows.push_back({int(rows.size()) + 1, n});
    m->setRows(std::move(rows));
    return m;
}

QStringList column(const NameModel& m, int col) {
    QStringList out;
    for (int i = 0; i < m.rowCount(); ++i)
        out << m.text(i, col);
    return out;
}
QStringList shown(const QAbstractItemModel& m, int col) {
    QStringList out;
    for (int i = 0; i < m.rowCount(); ++i)
        out << m.index(i, col).data().toString();
    return out;
}

// A list showing these names in column 1, in this order: a bare view, or a
// register of the program loaded from its database.
struct ShownNames {
    // Type-erased owner: view is a plain pointer into it and is valid only while this is held.
    std::shared_ptr<void> keep; // what the list needs to live
    RegisterView* view = nullptr;
};
using NamesList = std::function<ShownNames(const QStringList& names)>;

} // namespace

// Lets QTest carry the std::function through addColumn and QFETCH; the macro has to stand outside
// the namespace.
Q_DECLARE_METATYPE(NamesList)

// The header sorting every register list shares.
class TstLists : public QObject {
    Q_OBJECT
private slots:
    void sortsByTextWithoutRegardToCase_data() {
        QTest::addColumn<NamesList>("list");
        QTest::newRow("a register view") << NamesList([](const QStringList& names) {
            auto view = std::make_shared<RegisterView>("Lista");
            view->setModel(makeModel(view.get(), names));
            return ShownNames{view, view.get()};
        });
        QTest::newRow("the banks' register") << NamesList([](const QStringList& names) {
            struct Banks {
                // Declared before the tab, which is built from it and so is destroyed first.
                TestApp app;
                BanksTab tab{app.uiServices(), app.banks};
            };
            auto banks = std::make_shared<Banks>();
            for (const QString& n : names)
                banks->app.db.addBank(n);
            // Activated after the banks are added, so that the list shows them.
            banks->tab.activate();
            return ShownNames{banks, banks->tab.bankList()};
        });
    }
    void sortsByTextWithoutRegardToCase() {
        QFETCH(NamesList, list);
        const ShownNames names = list({"beta", "Alfa", "delta", "Gama", "alfa"});
        RegisterView& view = *names.view;
        // Watches the model through both sorts and reports a broken model signal or index as a
        // test failure.
        QAbstractItemModelTester tester(view.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(shown(*view.model(), 1), (QStringList{"beta", "Alfa", "delta", "Gama", "alfa"}));
        view.sortByHeader(1);
        QCOMPARE(shown(*view.model(), 1), (QStringList{"Alfa", "alfa", "beta", "delta", "Gama"}));
        view.sortByHeader(1); // the same header again reverses
        // Not a mirror of the ascending list: "Alfa" and "alfa" compare equal and keep their
        // loaded order in both directions.
        QCOMPARE(shown(*view.model(), 1), (QStringList{"Gama", "delta", "beta", "Alfa", "alfa"}));
    }

    // Numbers compare as text: "10." before "9.".
    void rowNumbersSortAsText() {
        RegisterView view("Lista");
        auto* n = makeModel(&view, QStringList(10, "x"));
        view.setModel(n);
        view.sortByHeader(0); // the first click on "Br." sorts ascending
        // "1." precedes "10." because they first differ at the second character, where the dot
        // sorts before "0".
        QCOMPARE(column(*n, 0).mid(0, 3), (QStringList{"1.", "10.", "2."}));
    }

    void selectionFollowsTheRows() {
        RegisterView view("Lista");
        view.setMultiSelect(true);
        auto* m = makeModel(&view, {"c", "a", "b"});
        view.setModel(m);
        view.selectOnly(0); // "c"
        view.sortByHeader(1);
        // "c" moves from row 0 to row 2, behind "a" and "b", and the selection moves with it.
        QCOMPARE(view.selectedRowNumbers(), std::vector<int>{2});
        QCOMPARE(m->text(2, 1), QStringLiteral("c"));
    }

    // A reload shows the statement's order again, and the header starts over:
    // the next click on the same column sorts ascending.
    void reloadStartsTheHeaderOver() {
        RegisterView view("Lista");
        auto* m = makeModel(&view, {"b", "a", "c"});
        view.setModel(m);
        view.sortByHeader(1);
        QCOMPARE(view.sortOrder(), Qt::AscendingOrder);
        // Without the header's reset, the next click would reverse the order and give c, b, a.
        m->setRows({{1, "b"}, {2, "a"}, {3, "c"}});
        view.sortByHeader(1);
        QCOMPARE(column(*m, 1), (QStringList{"a", "b", "c"}));
    }

    void onlyTheLeftButtonCorrects() {
        RegisterView view("Lista");
        view.setModel(makeModel(&view, {"a", "b"}));
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        int corrections = 0;
        TestApp app;
        view.setCommands(app.boundary, app.wait, {.correct = [&] { ++corrections; }});
        // The position is in viewport coordinates, so the clicks go to the viewport and not to the
        // view.
        const QPoint cell = view.visualRect(view.model()->index(0, 1)).center();
        QTest::mouseDClick(view.viewport(), Qt::RightButton, {}, cell);
        QCOMPARE(corrections, 0);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(corrections, 1);
    }
};

TALIRO_TEST(TstLists)
#include "tst_lists.moc"
