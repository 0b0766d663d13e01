// Binding a template to its datasets and the text of memos, without layout
// or pages: fields with their formats, the date, the line number, sums and
// counts, the row a dataset shows after its last one, and binding errors.

#include "ReportBinding.h"
#include "ReportDataSet.h"
#include "ReportFixtures.h"
#include "ReportTotals.h"
#include "TestMain.h"

#include <QTest>

using namespace report;

namespace {

// Each evaluation test goes through Fixture. load() builds a small template from a string, binds
// it to the rows and creates the totals and the evaluator. walk() then steps through the rows to
// fill the totals, and text() gives what the memo under test shows at that moment. What a memo
// shows therefore depends on the row the binding stands on and on the rows added so far. The tests
// for binding errors and for datasets read by memos need bands of their own, so they call
// readTemplate() and bind() directly.
QList<QVariantMap> twoRows() {
    return {QVariantMap{{"naziv", "Novi Sad"},
                        {"iznos", 1000.10},
                        {"datum", QDate(2025, 3, 1)},
                        {"kol", 2},
                        {"napomena", QVariant()}},
            QVariantMap{{"naziv", QStringLiteral("Šabac")},
                        {"iznos", 234.40},
                        {"datum", QDate(2025, 3, 7)},
                        {"kol", 3},
                        {"napomena", QVariant()}}};
}
// Columns are given apart from the rows, so a dataset without rows still has names to bind
// against. withoutRowsFieldsAreEmptyAndTotalsZero relies on this: it loads an empty list and still
// expects the binding to succeed.
const QStringList kColumns{"naziv", "iznos", "datum", "kol", "napomena"};

// A template over dataset M whose summary holds the memo under test, and
// what evaluates it.
struct Fixture {
    // The evaluator reads memos from this object, so a test may change a memo after load() and see
    // the change in text().
    Template t;
    // dataSets points at this member, so a loaded Fixture has to stay where it was created. A copy
    // would still point at the rows of the first one.
    ListDataSet rows;
    QHash<QString, DataSet*> dataSets;
    DataBinding binding;
    // Empty until load() has bound the template, because totals need its list of aggregates and
    // the evaluator needs both binding and totals. walk() and text() dereference them unchecked,
    // so call those only after load() returned true.
    std::optional<Totals> totals;
    std::optional<Expressions> expressions;
    QString error;

    // On failure the reason is in error, which the tests print, and totals and expressions are not
    // created.
    bool load(const QString& memoText, const QString& memoFormat,
              const QList<QVariantMap>& data = twoRows()) {
        // Both strings are escaped because memos under test hold quotes and angle brackets:
        // [M."naziv"] goes in as [M.&quot;naziv&quot;]. The arg() with two arguments fills both
        // places in one pass, so a %1 inside the format would not be taken for a placeholder.
        const QString xml =
            QStringLiteral("<band type=\"master-data\" dataset=\"M\" height=\"5\"/>"
                           "<band type=\"report-summary\" height=\"5\"><memo name=\"tested\" "
                           "width=\"80\" height=\"5\" format=\"%1\">%2</memo></band>")
                .arg(memoFormat.toHtmlEscaped(), memoText.toHtmlEscaped());
        std::optional<Template> read = readTemplate(fixtures::page(xml), "t.lrf", &error);
        if (!read)
            return false;
        t = std::move(*read);
        // The rows and columns must be in place before bind(), which rejects a memo naming a
        // column its dataset lacks.
        rows.setRows(data, kColumns);
        // The key is in lower case although the band says "M"; names in the template match in any
        // case.
        dataSets.insert("m", &rows);
        if (!binding.bind(t, dataSets, {}, &error))
            return false;
        totals.emplace(t.aggregates);
        // A fixed date and locale keep the expected texts independent of the machine: [DATE] is
        // 05.01.2025, and numbers get a decimal comma with dots between thousands.
        expressions.emplace(binding, *totals, QDate(2025, 1, 5), QLocale("sr_Latn_RS"));
        return true;
    }
    // Walks the rows as a master band does, adding them to the totals.
    void walk() {
        binding.first(&rows);
        // The end is tested before the first add, so an empty dataset leaves the totals at zero.
        // With two rows it adds twice and stops past the last one, where fields still show that
        // last row.
        for (; !rows.eof(); binding.next(&rows))
            totals->add(rows, binding.aggregatesOf(&rows));
    }
    QString text() { return expressions->text(*t.object("tested")); }
};

} // namespace

// Qt Test runs a slot once for each row of the _data slot with the same name. Each run makes its
// own Fixture or binding, so rows and totals do not carry over from one case to the next.
class ReportExpressionsTest : public QObject {
    Q_OBJECT
private slots:
    // Evaluated in the summary, after the rows (so fields show the last row).
    void expressions_data() {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("format"); // the memo's
        QTest::addColumn<QString>("expected");
        QTest::newRow("literal") << "Ukupno:"
                                 << ""
                                 << "Ukupno:";
        QTest::newRow("field") << "[M.\"naziv\"]"
                               << ""
                               << "Šabac";
        QTest::newRow("field without quotes") << "[M.naziv]"
                                              << ""
                                              << "Šabac";
        QTest::newRow("names in any case") << "[m.\"NAZIV\"]"
                                           << ""
                                           << "Šabac";
        // Without a format only the digits needed are shown, so 234.40 loses its final zero.
        QTest::newRow("amount without format") << "[M.\"iznos\"]"
                                               << ""
                                               << "234,4";
        QTest::newRow("amount, own format") << "[M.\"iznos\" | #,##0.00]"
                                            << ""
                                            << "234,40";
        // Text behind the number pattern is kept, here the currency.
        QTest::newRow("amount, memo's format") << "[M.\"iznos\"]"
                                               << "#,##0.00 din"
                                               << "234,40 din";
        // The format after the bar wins: 0.0 gives 234,4, where the memo's would give 234,40.
        QTest::newRow("own format before the memo's") << "[M.\"iznos\" | 0.0]"
                                                      << "#,##0.00"
                                                      << "234,4";
        QTest::newRow("date") << "[M.\"datum\"]"
                              << ""
                              << "07.03.2025";
        QTest::newRow("date, own format") << "[M.\"datum\" | d.m.yy.]"
                                          << ""
                                          << "7.3.25.";
        // A number format does not apply to a date, which falls back to the default day.month.year
        // form.
        QTest::newRow("date under a number format") << "[M.\"datum\"]"
                                                    << "#,##0.00"
                                                    << "07.03.2025";
        // The angle brackets are plain text around the field. They show that a null becomes an
        // empty text and that the rest of the memo stays.
        QTest::newRow("null") << "<[M.\"napomena\"]>"
                              << ""
                              << "<>";
        QTest::newRow("report date") << "[DATE]"
                                     << ""
                                     << "05.01.2025";
        QTest::newRow("report date, own format") << "[DATE | dd.mm.yy]"
                                                 << ""
                                                 << "05.01.25";
        QTest::newRow("report date under a number format") << "[DATE]"
                                                           << "#,##0.00"
                                                           << "05.01.2025";
        // The 4 comes from setLine(4) in expressions(), not from the number of rows walked.
        QTest::newRow("line number") << "[LINE#]. red"
                                     << ""
                                     << "4. red";
        // 1000.10 + 234.40 = 1234.50, over both rows and not just the current one.
        QTest::newRow("sum") << "[SUM(M.\"iznos\") | #,##0.00]"
                             << ""
                             << "1.234,50";
        QTest::newRow("sum, memo's format") << "[SUM(M.\"iznos\")]"
                                            << "#,##0.00"
                                            << "1.234,50";
        QTest::newRow("sum of whole numbers") << "[SUM(M.\"kol\")]"
                                              << ""
                                              << "5";
        // Unlike a null field, which is empty, a sum over nulls is the number 0 and takes the
        // format.
        QTest::newRow("sum of nulls") << "[SUM(M.\"napomena\") | #,##0.00]"
                                      << ""
                                      << "0,00";
        QTest::newRow("count of rows") << "[COUNT(M)]"
                                       << ""
                                       << "2";
        // With a column, COUNT leaves out nulls: napomena is null in both rows and gives 0, kol is
        // filled in both and gives 2. COUNT(M) above counts the rows themselves.
        QTest::newRow("count of values") << "[COUNT(M.\"napomena\")] [COUNT(M.\"kol\")]"
                                         << ""
                                         << "0 2";
        // Page numbers are not filled in at this stage. The text carries one marker character in
        // place of each.
        QTest::newRow("page markers")
            << "Strana [PAGE#] od [TOTALPAGES]"
            << ""
            << QStringLiteral("Strana %1 od %2").arg(QChar(kPageMarker)).arg(QChar(kTotalMarker));
        // A format after a bar belongs to its own bracket: the sum gets two decimals while the
        // count next to it stays a plain 2.
        QTest::newRow("everything at once")
            << "[M.\"naziv\"]: [SUM(M.\"iznos\") | #,##0.00] din ([COUNT(M)], [DATE])"
            << ""
            << "Šabac: 1.234,50 din (2, 05.01.2025)";
    }
    void expressions() {
        QFETCH(QString, memo);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        Fixture f;
        QVERIFY2(f.load(memo, format), qPrintable(f.error));
        // This has to come before text(): it fills the totals and leaves the binding on the last
        // row, Šabac, which the field cases expect.
        f.walk();
        f.expressions->setLine(4);
        QCOMPARE(f.text(), expected);
    }

    void fieldsFollowTheCurrentRow() {
        Fixture f;
        QVERIFY2(f.load("[M.\"naziv\"] [M.\"kol\"]", ""), qPrintable(f.error));
        f.binding.first(&f.rows);
        QCOMPARE(f.text(), QStringLiteral("Novi Sad 2"));
        f.binding.next(&f.rows);
        QCOMPARE(f.text(), QStringLiteral("Šabac 3"));
        f.binding.next(&f.rows);
        QVERIFY(f.rows.eof());
        QCOMPARE(f.text(), QStringLiteral("Šabac 3")); // the last row, as footers show it
        // Going back to the first row after the end must also drop the last row that was still
        // being shown.
        f.binding.first(&f.rows);
        QCOMPARE(f.text(), QStringLiteral("Novi Sad 2"));
    }

    void withoutRowsFieldsAreEmptyAndTotalsZero() {
        Fixture f;
        QVERIFY2(f.load("<[M.\"naziv\"]> [SUM(M.\"iznos\") | #,##0.00] [COUNT(M)]", "", {}),
                 qPrintable(f.error));
        // There is nothing to add here, yet the walk still puts the binding at the end of the
        // empty dataset, as in a real run.
        f.walk();
        QCOMPARE(f.text(), QStringLiteral("<> 0,00 0"));
    }

    void textSetByCodeIsNotEvaluated() {
        Fixture f;
        QVERIFY2(f.load("[M.\"naziv\"]", ""), qPrintable(f.error));
        Object* memo = f.t.object("tested");
        // Column x does not exist in M, so any attempt to evaluate this text could not give the
        // expected result.
        memo->text = "od [DATE] do [M.\"x\"]";
        memo->literal = true;
        // With the segments gone, the result can come only from the text set above, not from the
        // field that was loaded.
        memo->segments.clear();
        QCOMPARE(f.text(), QStringLiteral("od [DATE] do [M.\"x\"]"));
    }

    void bindingErrors_data() {
        QTest::addColumn<QString>("bands");
        QTest::addColumn<QString>("mainDataSet");
        QTest::addColumn<QStringList>("expected"); // parts of the message; none: bound
        // %1 takes extra attributes and %2 the text. Nothing is escaped here, so the rows below
        // write quotes as &quot; themselves.
        const QString memo = "<band type=\"report-summary\" height=\"5\"><memo name=\"zbir\" "
                             "width=\"80\" height=\"5\" %1>%2</memo></band>";
        const QString master = "<band type=\"master-data\" dataset=\"M\" height=\"5\"/>";
        QTest::newRow("unknown column")
            << master + memo.arg("", "[M.&quot;iznoss&quot;]") << ""
            << QStringList{"kolona", "\"iznoss\"", "\"M\"", "\"zbir\"", "t.lrf"};
        QTest::newRow("unknown dataset") << master + memo.arg("", "[units.&quot;x&quot;]") << ""
                                         << QStringList{"\"units\"", "\"zbir\"", "t.lrf"};
        QTest::newRow("sum of an unknown column")
            << master + memo.arg("", "[SUM(M.&quot;nema&quot;)]") << ""
            << QStringList{"\"nema\"", "\"zbir\""};
        // The band names no dataset and no main one is given, so there is nothing to fall back on.
        // The message has to point at the band by its line, which moves if fixtures::page() puts
        // more lines before the bands.
        QTest::newRow("data band without a dataset")
            << "<band type=\"master-data\" height=\"5\"/>"
            << "" << QStringList{"redu 3", "t.lrf", "nema skup podataka"};
        // Here the band does name a dataset, but the caller has not supplied it.
        QTest::newRow("data band's dataset not given")
            << "<band type=\"master-data\" dataset=\"cheques\" height=\"5\"/>"
            << "" << QStringList{"\"cheques\"", "redu 3", "nije zadat"};
        // The main dataset steps in for a band that names none. bindingErrors() then checks that
        // the band really got those rows.
        QTest::newRow("main dataset for a band without one")
            << "<band type=\"master-data\" height=\"5\"/>"
            << "M" << QStringList{};
        // The same wrong column as in the first case, but a memo that is not visible is skipped
        // and causes no error.
        QTest::newRow("hidden memo is not bound")
            << master + memo.arg("visible=\"false\"", "[M.&quot;iznoss&quot;]") << ""
            << QStringList{};
    }
    void bindingErrors() {
        QFETCH(QString, bands);
        QFETCH(QString, mainDataSet);
        QFETCH(QStringList, expected);
        QString error;
        std::optional<Template> t = readTemplate(fixtures::page(bands), "t.lrf", &error);
        // Reading must succeed in each case, so that a failure further down can come only from
        // bind().
        QVERIFY2(t, qPrintable(error));
        ListDataSet rows(twoRows(), kColumns);
        DataBinding binding;
        const bool bound = binding.bind(*t, {{"m", &rows}}, mainDataSet, &error);
        // An empty list of parts stands for success, so it also decides whether bind() should
        // return true.
        QCOMPARE(bound, expected.isEmpty());
        for (const QString& part : expected)
            QVERIFY2(error.contains(part), qPrintable(error));
        if (bound)
            QCOMPARE(binding.dataSetOf(*t->pages[0].band(BandType::MasterData)), &rows);
    }

    // A dataset that only memos read (the firm in a page header) is no data
    // band's; the aggregates of a dataset are those that read it.
    void dataSetsReadOnlyByMemos() {
        const QString xml =
            "<band type=\"page-header\" height=\"5\"><memo width=\"80\" height=\"5\">"
            "[F.&quot;naziv&quot;]</memo></band>"
            "<band type=\"master-data\" dataset=\"M\" height=\"5\"/>"
            "<band type=\"report-summary\" height=\"5\"><memo width=\"80\" height=\"5\">"
            "[SUM(M.&quot;iznos&quot;)] [COUNT(M)]</memo></band>";
        QString error;
        std::optional<Template> t = readTemplate(fixtures::page(xml), "t.lrf", &error);
        QVERIFY2(t, qPrintable(error));
        ListDataSet rows(twoRows(), kColumns);
        ListDataSet firm(fixtures::firm());
        DataBinding binding;
        QVERIFY2(binding.bind(*t, {{"m", &rows}, {"f", &firm}}, {}, &error), qPrintable(error));
        // The firm is read by the page header alone, so no band steps through it. M has a data
        // band and must not be listed.
        QCOMPARE(binding.unbanded(), QList<DataSet*>{&firm});
        // Aggregates are numbered in the order they appear: SUM is 0 and COUNT is 1, and both read
        // M. The firm's plain field is no aggregate, so its list is empty.
        QCOMPARE(binding.aggregatesOf(&rows), (QList<int>{0, 1}));
        QVERIFY(binding.aggregatesOf(&firm).isEmpty());
    }
};

TALIRO_TEST(ReportExpressionsTest)
#include "tst_expressions.moc"
