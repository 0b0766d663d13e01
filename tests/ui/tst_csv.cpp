/*
 * Checks the CSV export of a list view in three layers: the quoting of one field, the text of a
 * whole list, and the file written through the save question. Tests build their own List, a view
 * over three fixed rows, and listBytes compares csv::listText with bytes spelled out by hand. The
 * tests that write files then take csv::listText as the expected content, so they depend on
 * listBytes for its correctness. One thing outlives an export: the folder last written to, which
 * csv::suggestedPath and the next save question offer.
 */
#include "CsvExport.h"
#include "Format.h"
#include "RegisterView.h"
#include "RowModel.h"
#include "LocaleGuard.h"
#include "TestApp.h"
#include "TestMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The default of `checked` lets a row be written without its last value, as the second and third
// rows of List are.
struct Item {
    int number;
    QString name;
    double amount;
    QDate date;
    QString note;
    bool checked = false;
};
using ItemModel = RowModel<Item>;

// The UTF-8 byte order mark; lines() puts it before the expected records.
const QByteArray kBom = "\xEF\xBB\xBF";

// A list of three rows: a plain one (checked), one whose name holds every
// character that needs quoting, and one with a large amount.
struct List {
    // Declared before `model`, and its parent: the view deletes the model, so List needs no
    // destructor.
    RegisterView view{QStringLiteral("Lista")};
    ItemModel* model = nullptr;

    List() {
        const auto right = Qt::AlignRight | Qt::AlignVCenter;
        model = new ItemModel(
            {
                {"Br.", [](const Item& r) { return fmt::rowNumber(r.number); }},
                {"NAZIV", [](const Item& r) { return r.name; }},
                {"IZNOS", [](const Item& r) { return fmt::money(r.amount); }, right},
                {"DATUM", [](const Item& r) { return fmt::listDate(r.date); }},
                {"NAPOMENA", [](const Item& r) { return r.note; }},
                {"R", [](const Item& r) { return QString(r.checked ? "(x)" : "(  )"); }},
            },
            &view);
        // Sheet texts stand in the export in place of the shown ones, by model column. Column 5
        // shows "(x)" or "(  )" on screen and is written as "da" or "ne"; columns without one,
        // such as IZNOS, are written as shown.
        model->setSheetText(0, [](const Item& r) { return QString::number(r.number); });
        model->setSheetText(3, [](const Item& r) { return fmt::sheetDate(r.date); });
        model->setSheetText(5, [](const Item& r) { return fmt::yesNo(r.checked); });
        // The check box reads and sets the same field as column R, so ticking a row changes its
        // exported "ne" to "da".
        model->setCheckable([](const Item& r) { return r.checked; },
                            [](Item& r, bool on) { r.checked = on; });
        // The expected bytes of listBytes are spelled out from these values: 1234.5 and 1000000
        // need one and two thousands separators, -0.5 a sign and a leading zero, "Čačak" shows the
        // encoding, and the empty note gives two ';' in a row.
        model->setRows({
            {1, "Alfa", 1234.5, QDate(2025, 1, 10), "", true},
            {2, "Beta; \"Mali\"\nJug", -0.5, QDate(2025, 2, 1), "Čačak"},
            {3, "Gama", 1000000, QDate(2025, 12, 31), "x"},
        });
        view.setModel(model);
        view.setMultiSelect(true);
    }

    // Makes `rows` the whole selection: what was selected before is cleared first, so an empty
    // list leaves nothing selected. The rows are selected in the order given, which need not be
    // the list's.
    void select(const QList<int>& rows) {
        auto* sm = view.selectionModel();
        sm->clearSelection();
        for (int r : rows)
            sm->select(model->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

// The expected text of an export: the mark, then the records, with CR LF after each, the last one
// too. A line feed inside a quoted field stays a bare one.
QByteArray lines(const QStringList& records) {
    return kBom + (records.join("\r\n") + "\r\n").toUtf8();
}

// A file that cannot be opened gives a text no export produces, so a comparison tells it from an
// empty file.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<no file>";
    return f.readAll();
}

// The Latin script is named outright because QLocale passes over what follows '@' in a locale
// name. Any other name gives the C locale.
QLocale localeNamed(const QString& name) {
    if (name == "sr_RS@latin")
        return QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia);
    return QLocale::c();
}

} // namespace

// Qt Test runs the private slots as tests, and a slot named with _data fills the table for the one
// it is named after.
class TstCsvExport : public QObject {
    Q_OBJECT
private slots:
    void field_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "Alfa d.o.o."
                               << "Alfa d.o.o.";
        QTest::newRow("empty") << ""
                               << "";
        // The separator is ';', so a comma needs no quotes: an amount such as 1.234,50 can stand
        // bare. Blanks at the ends are not trimmed.
        QTest::newRow("blanks and comma kept") << " 1,5 "
                                               << " 1,5 ";
        QTest::newRow("semicolon") << "a;b"
                                   << "\"a;b\"";
        // Three quotes inside become six, and the enclosing pair makes eight.
        QTest::newRow("quotes doubled") << "O\"Brien \"S\""
                                        << "\"O\"\"Brien \"\"S\"\"\"";
        QTest::newRow("line feed") << "a\nb"
                                   << "\"a\nb\"";
        QTest::newRow("carriage return") << "a\rb"
                                         << "\"a\rb\"";
        QTest::newRow("apostrophe alone") << "O'Brien"
                                          << "O'Brien";
    }
    void field() {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(csv::field(text), written);
    }

    // The whole file, byte for byte: the mark, the header, ';' between
    // fields, CR LF after every record, amounts under the user's locale, the
    // check box's state left out and its number kept.
    void listBytes_data() {
        // `selected` holds model rows and `hidden` a model column, -1 for none.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("hidden");
        QTest::addColumn<bool>("dateMovedFirst");
        QTest::addColumn<QByteArray>("expected");

        const QString header = "Br.;NAZIV;IZNOS;DATUM;NAPOMENA;R";
        // The name of the second row as a field: its ';', quotes and line feed call for the
        // enclosing quotes, and the inner quotes are doubled.
        const QString beta = "\"Beta; \"\"Mali\"\"\nJug\"";
        const QByteArray allC = lines({header, "1;Alfa;1,234.50;10.01.2025;;da",
                                       "2;" + beta + ";-0.50;01.02.2025;Čačak;ne",
                                       "3;Gama;1,000,000.00;31.12.2025;x;ne"});
        QTest::newRow("all rows when none is selected, C")
            << "C" << QList<int>{} << -1 << false << allC;
        QTest::newRow("all rows when none is selected, sr_RS@latin")
            << "sr_RS@latin" << QList<int>{} << -1 << false
            << lines({header, "1;Alfa;1.234,50;10.01.2025;;da",
                      "2;" + beta + ";-0,50;01.02.2025;Čačak;ne",
                      "3;Gama;1.000.000,00;31.12.2025;x;ne"});
        // Row 2 is selected before row 0, yet Alfa comes out first. Column 4 is NAPOMENA, missing
        // from the header as well as from the records.
        QTest::newRow("selected rows in list order, hidden column left out")
            << "sr_RS@latin" << QList<int>{2, 0} << 4 << false
            << lines({"Br.;NAZIV;IZNOS;DATUM;R", "1;Alfa;1.234,50;10.01.2025;da",
                      "3;Gama;1.000.000,00;31.12.2025;ne"});
        // A list always has a row selected after a load or a right click.
        QTest::newRow("one selected row is the whole list")
            << "C" << QList<int>{1} << -1 << false << allC;
        // The model's order with DATUM moved first is DATUM, Br., NAZIV, IZNOS, NAPOMENA, R;
        // hiding column 0 then takes Br. out.
        QTest::newRow("columns in the order shown")
            << "C" << QList<int>{1, 2} << 0 << true
            << lines({"DATUM;NAZIV;IZNOS;NAPOMENA;R", "01.02.2025;" + beta + ";-0.50;Čačak;ne",
                      "31.12.2025;Gama;1,000,000.00;x;ne"});
    }
    void listBytes() {
        QFETCH(QString, locale);
        QFETCH(QList<int>, selected);
        QFETCH(int, hidden);
        QFETCH(bool, dateMovedFirst);
        QFETCH(QByteArray, expected);

        // Set before the list is made and kept past listText, so the amounts are formatted under
        // this locale whenever that happens.
        const LocaleGuard guard(localeNamed(locale));
        List l;
        if (hidden >= 0)
            l.view.setColumnHidden(hidden, true);
        // moveSection takes places on screen, not model columns. Nothing has been moved yet and
        // hiding does not renumber, so place 3 is still DATUM.
        if (dateMovedFirst)
            l.view.horizontalHeader()->moveSection(3, 0);
        l.select(selected);
        QCOMPARE(csv::listText(l.view), expected);
    }

    // The column titles belong to the model, not to its rows, so clearing the rows leaves one
    // record.
    void emptyListWritesTheHeader() {
        List l;
        l.model->clear();
        QCOMPARE(csv::listText(l.view), lines({"Br.;NAZIV;IZNOS;DATUM;NAPOMENA;R"}));
    }

    // A list longer than one written piece comes out whole and in order.
    void longListWrittenWhole() {
        // No locale is set here: the expected "20,000.00" relies on the one the test program runs
        // under.
        List l;
        std::vector<Item> items;
        for (int i = 1; i <= 20000; ++i)
            items.push_back({i, "Naziv " + QString::number(i), double(i), QDate(2025, 1, 1), "š"});
        l.model->setRows(std::move(items));
        const QByteArray bytes = csv::listText(l.view);
        QVERIFY(bytes.startsWith(kBom + "Br.;NAZIV;IZNOS;DATUM;NAPOMENA;R\r\n1;Naziv 1;1.00;"));
        QVERIFY(bytes.endsWith("\r\n20000;Naziv 20000;20,000.00;01.01.2025;š;ne\r\n"));
        // 20000 rows and the header. The equal count of bare '\n' below shows that no line feed
        // stands without its CR.
        QCOMPARE(bytes.count("\r\n"), 20001);
        QCOMPARE(bytes.count('\n'), 20001);
    }

    void fileName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "Cekovi"
                               << "Cekovi 2026-12-15.csv";
        // Each forbidden character becomes one '-', so the ':' and the opening quote leave "- -"
        // around the blank between them.
        QTest::newRow("forbidden characters") << "Spec 12/2026: \"A\""
                                              << "Spec 12-2026- -A- 2026-12-15.csv";
        // A name of blanks alone falls back to "Lista"; the day is added all the same.
        QTest::newRow("nothing left") << "  "
                                      << "Lista 2026-12-15.csv";
    }
    void fileName() {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(csv::fileName(name, QDate(2026, 12, 15)), file);
    }

    // The file the user names gets the list; ".csv" is added when missing,
    // and the next export is offered in the same folder.
    void writesTheChosenFile_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("written");
        QTest::newRow("named with .csv") << "lista.csv"
                                         << "lista.csv";
        // The suffix is recognised in either case, so no second one is added.
        QTest::newRow("capital suffix kept") << "LISTA.CSV"
                                             << "LISTA.CSV";
        QTest::newRow("suffix added") << "lista"
                                      << "lista.csv";
        // What follows the last point is "2025", no CSV suffix: ".csv" is added after it and does
        // not replace it.
        QTest::newRow("date-like suffix") << "lista 15.03.2025"
                                          << "lista 15.03.2025.csv";
    }
    void writesTheChosenFile() {
        QFETCH(QString, answer);
        QFETCH(QString, written);
        TestApp app;
        List l;
        l.select({1});
        QTemporaryDir dir;
        // The answer is given beforehand, because exportList asks its question and returns within
        // one call.
        app.ui.answerSaveFile(dir.filePath(answer));
        QVERIFY(csv::exportList(l.view, app.uiServices(), "Cekovi 2025-03-15.csv"));
        QCOMPARE(fileBytes(dir.filePath(written)), csv::listText(l.view));
        // Exactly one file: nothing is left under the name without its suffix, nor any file used
        // on the way.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
        QCOMPARE(app.ui.saveQuestions.size(), 1);
        // The question is recorded as title, offered path and filter. The folder in the middle
        // depends on earlier exports, so only the two ends are compared.
        QVERIFY2(app.ui.saveQuestions[0].startsWith("Izvezi u CSV | "),
                 qPrintable(app.ui.saveQuestions[0]));
        QVERIFY2(app.ui.saveQuestions[0].endsWith("/Cekovi 2025-03-15.csv | CSV datoteke (*.csv)"),
                 qPrintable(app.ui.saveQuestions[0]));
        QVERIFY(app.ui.texts("error").isEmpty());
        QVERIFY(app.ui.unexpected.isEmpty());

        // The next file is offered where this one went.
        QCOMPARE(csv::suggestedPath("x.csv"), QDir(dir.path()).filePath("x.csv"));
    }

    // Writing over a file replaces it whole.
    void replacesAnExistingFile() {
        TestApp app;
        List l;
        QTemporaryDir dir;
        const QString path = dir.filePath("lista.csv");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Far longer than the list's text, so writing over it without cutting it off would leave a
        // tail of 'z'.
        old.write(QByteArray(100000, 'z'));
        old.close();
        app.ui.answerSaveFile(path);
        QVERIFY(csv::exportList(l.view, app.uiServices(), "Cekovi.csv"));
        QCOMPARE(fileBytes(path), csv::listText(l.view));
    }

    // Cancelling writes nothing, not even under the offered name.
    void cancelWritesNothing() {
        TestApp app;
        List l;
        QTemporaryDir dir;
        app.ui.answerSaveFile(dir.filePath("prva.csv")); // the folder offered next
        QVERIFY(csv::exportList(l.view, app.uiServices(), "prva.csv"));
        // The first export served only to set the folder. Its file is removed and the recorded
        // questions are reset, so what is checked below comes from the cancelled export alone.
        QVERIFY(QFile::remove(dir.filePath("prva.csv")));
        app.ui.reset();

        app.ui.cancelSaveFile();
        QVERIFY(!csv::exportList(l.view, app.uiServices(), "Cekovi 2025-03-15.csv"));
        // Here the folder is known from the first export, so the whole question can be compared.
        QCOMPARE(app.ui.saveQuestions,
                 QStringList{"Izvezi u CSV | " + dir.filePath("Cekovi 2025-03-15.csv") +
                             " | CSV datoteke (*.csv)"});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{});
        QCOMPARE(app.ui.shown.size(), 1); // the question alone, no message
        QVERIFY(app.ui.unexpected.isEmpty());
    }

    void unwritablePathIsTold_data() {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder")
            << "nema/lista.csv"
            << "Datoteka ne može da se otvori za upis: folder ne postoji, nemate pravo upisa u "
               "njega ili je datoteka otvorena u drugom programu.";
        QTest::newRow("a folder's name") << "folder.csv"
                                         << "Pod tim imenom već postoji folder.";
    }
    void unwritablePathIsTold() {
        QFETCH(QString, relative);
        QFETCH(QString, reason);
        TestApp app;
        List l;
        QTemporaryDir dir;
        // Made for both rows: the second one answers with this folder's name, while "nema" of the
        // first is never created.
        QVERIFY(QDir(dir.path()).mkdir("folder.csv"));
        const QString path = dir.filePath(relative);
        app.ui.answerSaveFile(path);
        QVERIFY(!csv::exportList(l.view, app.uiServices(), "Cekovi 2025-03-15.csv"));
        QCOMPARE(app.ui.texts("error"),
                 QStringList{"CSV datoteka \"" + QDir::toNativeSeparators(path) +
                             "\" nije sačuvana.\n" + reason});
        QCOMPARE(app.ui.shown.last().title, QStringLiteral("Greška"));
        // isFile is false for a missing path and for a folder, so one check serves both rows. The
        // listing below leaves folders out and stays empty although folder.csv is there.
        QVERIFY(!QFileInfo(path).isFile());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{});
        QVERIFY(app.ui.unexpected.isEmpty());
    }

    // The menu item comes last, after a separator when the menu has items,
    // offers the name it is given and writes through the boundary.
    void menuItem_data() {
        QTest::addColumn<bool>("menuHasItems");
        QTest::newRow("after other items") << true;
        QTest::newRow("alone") << false;
    }
    void menuItem() {
        QFETCH(bool, menuHasItems);
        TestApp app;
        List l;
        QMenu menu;
        if (menuHasItems)
            menu.addAction("Štampa");
        int asked = 0;
        // Counts its calls, to show that the name is asked for once per choice and not while the
        // menu is built.
        QAction* item = csv::addMenuItem(menu, l.view, app.uiServices(), [&] {
            ++asked;
            return QStringLiteral("Lista 2025-03-15.csv");
        });
        const QList<QAction*> actions = menu.actions();
        QCOMPARE(actions.last(), item);
        QCOMPARE(item->text(), QStringLiteral("Izvezi u CSV..."));
        // The item there before, the separator and the export item; in an empty menu the export
        // item alone, with no separator above it.
        QCOMPARE(actions.size(), menuHasItems ? 3 : 1);
        if (menuHasItems)
            QVERIFY(actions[1]->isSeparator());
        QCOMPARE(asked, 0); // the name is made when the item is chosen

        QTemporaryDir dir;
        app.ui.answerSaveFile(dir.filePath("a.csv"));
        // trigger() runs the export before it returns, so the file can be read at once.
        item->trigger();
        QCOMPARE(asked, 1);
        QCOMPARE(fileBytes(dir.filePath("a.csv")), csv::listText(l.view));
        QVERIFY(app.ui.saveQuestions[0].contains("/Lista 2025-03-15.csv | "));
        QVERIFY(app.ui.unexpected.isEmpty());
    }
};

// The class is declared in a .cpp, so its moc file is included below, after the declaration it
// needs.
TALIRO_TEST(TstCsvExport)
#include "tst_csv.moc"
