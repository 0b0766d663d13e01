#include "LocaleGuard.h"
#include "RowModel.h"
#include "SpecFixture.h"
#include "TestMain.h"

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
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// What the tab adds to the register (SpecRegister, tested in
// tst_register_core.cpp): the keys of its lists, the status bar, the
// filter's widgets, the lookup lists, the pop-up menu with its documents,
// the clipboard and the spreadsheet export.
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

    Register() {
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
        addRealised(s1, alfa, unit, intesa, 1200.50, "A1");
        addRealised(s1, alfa, unit, intesa, 799.25, "A2");
        addRealised(s2, alfa, unit, otp, 500, "B1");
        addRealised(s3, beta, -1, intesa, 250.5, "C1");
        addRealised(s4, alfa, unit, intesa, 100, "D1");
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
        QCOMPARE(f.tab->specModel().rowCount(), rowsBefore);

        // Alt+A in the cheque list selects every cheque, under the wait.
        const int waits = f.app.wait.timesShown();
        QTest::keyClick(f.specChequeList(), Qt::Key_A, Qt::AltModifier);
        QCOMPARE(f.specChequeList()->selectedRowNumbers(), (std::vector<int>{0, 1}));
        QCOMPARE(f.app.wait.timesShown(), waits + 1);
        // Delete in the cheque list asks, then takes them out.
        f.app.ui.answerYes();
        QTest::keyClick(f.specChequeList(), Qt::Key_Delete);
        QCOMPARE(f.app.ui.texts("question"), (QStringList{kAsk, kAsk}));
        QCOMPARE(f.tab->chequeModel().rowCount(), 0);
        QCOMPARE(f.tab->specModel().index(0, 6).data().toString(), QStringLiteral("0.00"));

        // Alt+A in the specification list selects every row, under the wait,
        // for the register too.
        QTest::keyClick(f.specList(), Qt::Key_A, Qt::AltModifier);
        QCOMPARE(f.app.wait.timesShown(), waits + 2);
        QCOMPARE(f.tab->specRegister().selectedSpecRows(), (std::vector<int>{0, 1, 2}));
        // A mouse release refreshes the status bar.
        selectRows(f.specList(), {0, 1});
        QTest::mouseRelease(f.specList()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(f.tab->statusText().contains(QStringLiteral("[2/3]")));
        QVERIFY(f.app.ui.unexpected.isEmpty());
    }

    // The status bar shows the register's text: after a load, a row clicked
    // with the mouse, and the system's separators changed while the
    // program runs.
    void statusBar() {
        Register f;
        std::optional<LocaleGuard> separators;
        separators.emplace(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
        f.tab->resize(1000, 700);
        f.tab->show();
        f.tab->activate();
        const QString head = QStringLiteral("Broj selektovanih specifikacija = ");
        QCOMPARE(f.tab->statusText(),
                 head + QStringLiteral("[1/3]       vrednost = [ 1.999,75 / 2.750,25 rsd ]"));
        RegisterView* list = f.specList();
        const QRect cell =
            list->visualRect(f.tab->specModel().index(f.shownIds().indexOf(f.s2), 2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(f.tab->statusText(),
                 head + QStringLiteral("[1/3]       vrednost = [ 500,00 / 2.750,25 rsd ]"));
        QCOMPARE(f.tab->chequeModel().rowCount(), 1);
        separators.reset();
        separators.emplace(QLocale(QLocale::English, QLocale::UnitedStates));
        QEvent change(QEvent::LocaleChange);
        QApplication::sendEvent(f.tab.get(), &change);
        QCOMPARE(f.tab->statusText(),
                 head + QStringLiteral("[1/3]       vrednost = [ 500.00 / 2,750.25 rsd ]"));
        QVERIFY(f.app.ui.unexpected.isEmpty());
    }

    // The user's edits of the filter reach the register: a date changed in
    // its field, an entry chosen in a box with the keys; with AutoFil the
    // list follows, and the firm and receiving bank are remembered. The
    // boxes and dates show what the register holds.
    void filterEdits_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("rows");
        QTest::newRow("date") << "date" << 4;
        QTest::newRow("drawee chosen") << "drawee" << 2;
    }
    void filterEdits() {
        QFETCH(QString, change);
        QFETCH(int, rows);
        Register f;
        QVERIFY(f.app.options.autoFil);
        f.app.options.remembered.specFirm = f.alfa;
        f.app.options.remembered.receivingBank = f.komercijalna;
        f.tab->show();
        f.tab->activate();
        QCOMPARE(f.box("firmFilter")->selectedId(), f.alfa);
        QCOMPARE(f.box("receivingBankFilter")->selectedId(), f.komercijalna);
        QCOMPARE(f.box("draweeFilter")->currentText(), QStringLiteral("<sve>"));
        QCOMPARE(f.date("dateFromEdit")->date(), QDate(2025, 1, 1));
        QCOMPARE(f.date("dateToEdit")->date(), QDate(2025, 12, 31));
        QCOMPARE(f.shownIds(), (QList<int>{f.s1, f.s2}));
        f.app.options.remembered.specFirm = 77;
        f.app.options.remembered.receivingBank = 88;
        f.release();
        const int s5 = f.addSpec(4, f.alfa, f.intesa, f.komercijalna, "2025-03-01", 10);
        if (change == "date") {
            f.date("dateFromEdit")->setDate(QDate(2024, 12, 31));
            QCOMPARE(f.tab->specRegister().dateFrom(), QDate(2024, 12, 31));
        } else {
            QTest::keyClick(f.box("draweeFilter"), Qt::Key_Down); // the user picks the first bank
            QCOMPARE(f.box("draweeFilter")->selectedId(), f.intesa);
        }
        QCOMPARE(f.tab->specModel().rowCount(), rows);
        if (change == "drawee")
            QCOMPARE(f.shownIds(), (QList<int>{f.s1, s5}));
        QCOMPARE(f.app.options.remembered.specFirm, f.alfa);
        QCOMPARE(f.app.options.remembered.receivingBank, f.komercijalna);
    }

    // The transfer text reaches the system's clipboard as UTF-8 plain text.
    void wingsTransferToClipboard() {
        Register f;
        f.tab->activate();
        QGuiApplication::clipboard()->setText(QStringLiteral("staro"));
        selectRows(f.specList(), {0, 1});
        f.tab->findChild<QAction*>("wingsTransferAction")->trigger();
        const QString text = QGuiApplication::clipboard()->text();
        QCOMPARE(text.count(QStringLiteral("\r\n")), 3 * 56);
        QVERIFY(text.contains(QStringLiteral("\r\npar=Kupci\r\n")));
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        QVERIFY(mime && mime->hasFormat(QStringLiteral("text/plain;charset=utf-8")));
        QCOMPARE(QString::fromUtf8(mime->data(QStringLiteral("text/plain;charset=utf-8"))), text);
        QCOMPARE(f.app.ui.texts("information").size(), 1);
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
        f.toolButton("filterButton")->click();
        QVERIFY(f.tab->specModel().rowCount() <= 1);
        f.app.options.remembered.specFirm = 55;
        f.release();
        f.addSpec(5, f.alfa, f.komercijalna, f.komercijalna, "2025-04-01", 1);
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->selectedIndex(), 0);
        QCOMPARE(f.tab->specModel().rowCount(), 4);
        QCOMPARE(f.app.options.remembered.specFirm, 55);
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
        f.toolButton(qPrintable(button))->click();
        QCOMPARE(shownTitle, title);
        QVERIFY(firstEntry != QStringLiteral("<sve>"));
        FilterBox* box = f.box(boxName.toLatin1().constData());
        QCOMPARE(box->selectedIndex(), 1);
        QCOMPARE(box->currentText(), firstEntry);
        QCOMPARE(f.app.options.remembered.specFirm, -1);
        QCOMPARE(f.app.options.remembered.receivingBank, 0);
        QCOMPARE(f.shownIds().contains(s6), reloads);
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
        f.toolButton("filterButton")->click();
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
};

TALIRO_TEST(TstSpecRegister)
#include "tst_register.moc"
