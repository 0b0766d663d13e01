/*
 * Checks payment orders from the database row to the bytes sent to a matrix printer. matrixOrder()
 * turns a row and the options into a MatrixOrder, orderPage() lays that out as a page, and
 * printOrders() or print() hands pages to a printer, here one that records its jobs. Whole pages
 * are compared with golden files, while rowsOf() cuts a page into rows so that single columns can
 * be checked. Tests that compare an amount made from a row set the locale before they call
 * matrixOrder(), because the text of the amount is made there.
 */
#include "Cp850.h"
#include "Golden.h"
#include "LocaleGuard.h"
#include "MatrixOrder.h"
#include "OrderPages.h"
#include "RecordingRawPrinter.h"
#include "TestMain.h"

#include <QTest>
#include <cmath>
#include <limits>

// Qt Test keeps table values in metatypes, so both types need this for addColumn() and QFETCH. The
// macro has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(OrderRow)
Q_DECLARE_METATYPE(MatrixOrderOptions)

using namespace orderpages;

namespace {

// The rows of a page as printed: the set-up codes and the form feed cut
// off, split at the line feeds (row 0 is what precedes the first one).
QList<QByteArray> rowsOf(const QByteArray& page) {
    // The length is given because the codes contain a zero byte, at which a plain literal would
    // end.
    const QByteArray setup("\x1B\x40\x1B\x43\x00\x04\x1B\x6C\x01", 9);
    // A page without the expected start or end gives an empty list, which the callers' comparison
    // with RowCount then reports.
    if (!page.startsWith(setup) || !page.endsWith('\x0C'))
        return {};
    // The extra 1 takes off the form feed. Blank rows stay in the list as empty arrays, so an
    // index is a fixed place on the paper.
    return page.mid(setup.size(), page.size() - setup.size() - 1).split('\n');
}

// Where each field of the page lands; rows as rowsOf() numbers them.
enum Row {
    // A plain enum, so that its values index the list of rows directly. Numbering starts at 1
    // because the page feeds one line before the first printed row.
    Payer1 = 1,
    Payer2 = 2,
    PayerAccount = 5,
    Purpose1 = 6,
    Purpose3 = 8,
    Recipient1 = 11,
    Reference = 14,
    Place = 17,
    // The place is in the last row, 17, so a page has 17 line feeds and splits into 18 pieces.
    RowCount = 18
};

// An order with short ASCII texts that are easy to find in a row. The second and third purpose
// lines, both models, the payer's reference and the value date are left unset; tests fill in what
// they need. The amount is already text, so no locale is involved.
MatrixOrder sampleOrder(int left, int right) {
    MatrixOrder o;
    o.left = left;
    o.right = right;
    o.payer1 = QStringLiteral("Banka");
    o.payer2 = QStringLiteral("Beograd");
    o.purpose1 = QStringLiteral("Svrha");
    o.recipient1 = QStringLiteral("Firma");
    o.recipient3 = QStringLiteral("Mesto");
    o.paymentCode = QStringLiteral("283");
    o.currency = QStringLiteral("RSD");
    o.amount = QStringLiteral("1.000,00");
    o.payerAccount = QStringLiteral("PAYER-ACC");
    o.recipientAccount = QStringLiteral("RECIP-ACC");
    o.recipientReference = QStringLiteral("REF");
    o.place = QStringLiteral("Subotica");
    o.date = QDate(2025, 6, 9);
    return o;
}

} // namespace

class TstMatrixOrder : public QObject {
    Q_OBJECT
private slots:
    void goldenPages_data() {
        QTest::addColumn<OrderRow>("row");
        QTest::addColumn<MatrixOrderOptions>("options");
        QTest::addColumn<QString>("file");
        const auto rows = defaultRows();
        for (int i = 0; i < int(rows.size()); ++i) {
            // Indexes start at 0 but the golden files at 1, so row 0 belongs to default-1.prn.
            const QString file = QStringLiteral("default-%1.prn").arg(i + 1);
            QTest::newRow(qPrintable(file)) << rows[i] << defaultOptions() << file;
        }
        QTest::newRow("shifted.prn") << shiftedRow() << shiftedOptions() << "shifted.prn";
    }
    void goldenPages() {
        QFETCH(OrderRow, row);
        QFETCH(MatrixOrderOptions, options);
        QFETCH(QString, file);
        // Has to come before matrixOrder(), which writes the amount with the separators of the
        // current locale.
        const LocaleGuard scope(serbian());
        const QByteArray page = orderPage(matrixOrder(row, options));
        COMPARE_GOLDEN(page, "orders/golden/" + file);
        // Twelve printed rows and the blank ones between them.
        QCOMPARE(rowsOf(page).size(), int(RowCount));
    }

    // The columns of the right-hand fields for left and right positions and
    // drawee places of every kind.
    void columns_data() {
        // With L and R for the two positions, the code stands at L + max(43 + R, printed length of
        // the place), the recipient's account at L + max(50 + R, length of the name). The payer's
        // account, the reference and the place of issue ignore L and stand at 50 + R, 50 + R and
        // 16 + R. For L = 5 and R = 2 this gives 50, 57, 52, 52 and 18.
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<QString>("bmesto");
        QTest::addColumn<int>("codeColumn");
        QTest::addColumn<int>("payerAccountColumn");
        QTest::addColumn<int>("recipientAccountColumn");
        QTest::addColumn<int>("referenceColumn");
        QTest::addColumn<int>("placeColumn");
        QTest::newRow("defaults") << 0 << 0 << "Beograd" << 43 << 50 << 50 << 50 << 16;
        QTest::newRow("left 5, right 2") << 5 << 2 << "Beograd" << 50 << 52 << 57 << 52 << 18;
        QTest::newRow("left only") << 7 << 0 << "Beograd" << 50 << 50 << 57 << 50 << 16;
        QTest::newRow("negative right") << 0 << -2 << "Beograd" << 41 << 48 << 48 << 48 << 14;
        // Columns below zero count as 0, so texts to the left decide: the code follows the seven
        // letters of "Beograd", the account the five of "Firma". The reference stands at 7 because
        // the empty model before it still takes seven columns.
        QTest::newRow("right below every column") << 0 << -60 << "Beograd" << 7 << 0 << 5 << 7 << 0;
        // At 43 characters the code follows the place with no blank between them; one character
        // more starts to push it.
        QTest::newRow("place exactly fills the field")
            << 0 << 0 << QString(43, 'x') << 43 << 50 << 50 << 50 << 16;
        QTest::newRow("longer place pushes the code")
            << 0 << 0 << QString(44, 'x') << 44 << 50 << 50 << 50 << 16;
        // The place ends at 3 + 50 = 53, beyond the usual 3 + 44 = 47, so only the code moves.
        QTest::newRow("longer place, shifted")
            << 3 << 1 << QString(50, 'x') << 53 << 51 << 54 << 51 << 17;
        QTest::newRow("Serbian letters")
            << 0 << 0 << QString::fromUtf8("Šabac") << 43 << 50 << 50 << 50 << 16;
        QTest::newRow("Cyrillic with a digraph letter")
            << 0 << 0 << QString::fromUtf8("Љиг") << 43 << 50 << 50 << 50 << 16;
        QTest::newRow("Serbian letters fill the field")
            << 2 << 0 << QString::fromUtf8("Č").repeated(43) << 45 << 50 << 52 << 50 << 16;
        // 22 letters print as 44 bytes, one more than the field, so the code moves to 44. Counting
        // characters would leave it at 43.
        QTest::newRow("digraphs count as printed")
            << 0 << 0 << QString::fromUtf8("Љ").repeated(22) << 44 << 50 << 50 << 50 << 16;
    }
    void columns() {
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(QString, bmesto);
        MatrixOrder o = sampleOrder(left, right);
        o.payer2 = bmesto;
        const QList<QByteArray> rows = rowsOf(orderPage(o));
        // Must come before the rows are indexed, since a page that rowsOf() doesn't accept gives
        // an empty list.
        QCOMPARE(rows.size(), int(RowCount));

        QFETCH(int, codeColumn);
        const QByteArray& line2 = rows[Payer2];
        // Compares up to the end of the row, so nothing may follow the amount.
        QCOMPARE(line2.mid(codeColumn), QByteArray("283    RSD     =1.000,00"));
        QCOMPARE(line2.left(std::max(left, 0)), QByteArray(std::max(left, 0), ' '));
        // The length is taken after conversion, because a digraph letter takes two columns.
        const QByteArray place = toCp850(bmesto);
        QCOMPARE(line2.mid(std::max(left, 0), place.size()), place);

        QFETCH(int, payerAccountColumn);
        QCOMPARE(rows[PayerAccount], QByteArray(payerAccountColumn, ' ') + "PAYER-ACC");
        QFETCH(int, recipientAccountColumn);
        // Only the column is looked up, as the recipient's name stands before the account in this
        // row.
        QCOMPARE(rows[Recipient1].indexOf("RECIP-ACC"), recipientAccountColumn);
        QFETCH(int, referenceColumn);
        QCOMPARE(rows[Reference], QByteArray(referenceColumn, ' ') + "REF");
        QFETCH(int, placeColumn);
        // The ten blanks after the date are printed even when no value date follows them.
        QCOMPARE(rows[Place],
                 QByteArray(placeColumn, ' ') + "Subotica,09.06.25." + QByteArray(10, ' '));
        // The left-hand rows start at the left position.
        QCOMPARE(rows[Payer1], QByteArray(std::max(left, 0), ' ') + "Banka");
        QCOMPARE(rows[Purpose1], QByteArray(std::max(left, 0), ' ') + "Svrha");
    }

    // The payer's model and reference on the last purpose row, at the same
    // columns as the code and the recipient's reference.
    void payerModelAndReference() {
        // With left 4 and right 1 the purpose is padded to 44 columns, so the payer's model stands
        // at 48 and the reference at 55. The recipient's row has no left shift: its model is at 44
        // and its reference at 51.
        MatrixOrder o = sampleOrder(4, 1);
        o.purpose3 = QString::fromUtf8("Treći red");
        o.payerModel = QStringLiteral("97");
        o.payerReference = QStringLiteral("11-22");
        o.recipientModel = QStringLiteral("97");
        const QList<QByteArray> rows = rowsOf(orderPage(o));
        QCOMPARE(rows[Purpose3], QByteArray(4, ' ') + "Treci red" + QByteArray(44 - 9, ' ') + "97" +
                                     QByteArray(5, ' ') + "11-22");
        QCOMPARE(rows[Reference], QByteArray(44, ' ') + "97" + QByteArray(5, ' ') + "REF");
        // The rows between the purpose and the recipient are bare line feeds, without padding.
        QCOMPARE(rows[Purpose3 + 1], QByteArray());
        QCOMPARE(rows[Purpose3 + 2], QByteArray());
    }

    // Only a value date after 1 January 2000 is printed, "dd.mm.yy.".
    void valueDate_data() {
        QTest::addColumn<QDate>("valueDate");
        QTest::addColumn<QByteArray>("tail");
        QTest::newRow("a day after") << QDate(2000, 1, 2) << QByteArray("02.01.00.");
        QTest::newRow("a usual one") << QDate(2026, 11, 30) << QByteArray("30.11.26.");
        // The limit itself is not printed; the first date that prints is the next day.
        QTest::newRow("1 January 2000") << QDate(2000, 1, 1) << QByteArray();
        QTest::newRow("before") << QDate(1999, 12, 31) << QByteArray();
        QTest::newRow("the empty day of the database") << QDate(1899, 12, 30) << QByteArray();
        // A null QDate has to be accepted and leaves the end of the row empty.
        QTest::newRow("none") << QDate() << QByteArray();
    }
    void valueDate() {
        QFETCH(QDate, valueDate);
        QFETCH(QByteArray, tail);
        MatrixOrder o = sampleOrder(0, 0);
        o.valueDate = valueDate;
        const QList<QByteArray> rows = rowsOf(orderPage(o));
        QCOMPARE(rows[Place],
                 QByteArray(16, ' ') + "Subotica,09.06.25." + QByteArray(10, ' ') + tail);
    }

    void reference_data() {
        QTest::addColumn<bool>("unitMark");
        QTest::addColumn<bool>("specNumber");
        QTest::addColumn<QString>("reference");
        QTest::newRow("both off") << false << false << "";
        // The leading blank belongs to the number's part and stays when the mark is off, so the
        // number then starts one column further right.
        QTest::newRow("only the number") << false << true << " spec.br.12";
        QTest::newRow("only the mark") << true << false << "C2";
        QTest::newRow("both") << true << true << "C2 spec.br.12";
    }
    void reference() {
        QFETCH(bool, unitMark);
        QFETCH(bool, specNumber);
        QFETCH(QString, reference);
        // The same text is checked at three stages: from the function itself, in the order's field
        // and on the page. With both parts off, the row still has its 50 blanks.
        QCOMPARE(recipientReference("C2", "12", unitMark, specNumber), reference);

        OrderRow row = defaultRows().front();
        row.oznaka = QStringLiteral("C2");
        row.br = QStringLiteral("12");
        MatrixOrderOptions options = defaultOptions();
        options.oznakaUPozivu = unitMark;
        options.brSpecUPozivu = specNumber;
        const MatrixOrder o = matrixOrder(row, options);
        QCOMPARE(o.recipientReference, reference);
        QCOMPARE(rowsOf(orderPage(o))[Reference], QByteArray(50, ' ') + reference.toLatin1());
    }

    void wholeColumnsOfAnOption_data() {
        QTest::addColumn<double>("option");
        QTest::addColumn<int>("columns");
        QTest::newRow("zero") << 0.0 << 0;
        QTest::newRow("whole") << 5.0 << 5;
        QTest::newRow("fraction dropped") << 2.99 << 2;
        QTest::newRow("negative toward zero") << -1.5 << -1;
        // 1e12 doesn't fit an int, and converting such a double, or a NaN, is undefined in C++.
        // The limit and the test for NaN therefore have to come before the conversion.
        QTest::newRow("absurd value limited") << 1e12 << 1000;
        QTest::newRow("absurd negative value limited") << -1e12 << -1000;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
    }
    void wholeColumnsOfAnOption() {
        QFETCH(double, option);
        QFETCH(int, columns);
        QCOMPARE(wholeColumns(option), columns);
    }

    // Every field as the order takes it from the row and the options.
    void fieldsFromTheRow() {
        // The negative amount below is compared as text with Serbian separators, so the locale is
        // set first.
        const LocaleGuard scope(serbian());
        const OrderRow row = shiftedRow();
        const MatrixOrder o = matrixOrder(row, shiftedOptions());
        QCOMPARE(o.payer1, row.trasat);
        QCOMPARE(o.payer2, row.bmesto);
        QCOMPARE(o.payer3, QString());
        QCOMPARE(o.purpose1, shiftedOptions().svrhaPl);
        QCOMPARE(o.purpose2, QString());
        QCOMPARE(o.purpose3, QString());
        QCOMPARE(o.recipient1, row.firma);
        QCOMPARE(o.recipient2, row.fadresa);
        QCOMPARE(o.recipient3, row.mesto);
        QCOMPARE(o.paymentCode, QStringLiteral("283"));
        QCOMPARE(o.currency, QStringLiteral("RSD"));
        QCOMPARE(o.amount, QStringLiteral("-1.500,00"));
        QCOMPARE(o.payerAccount, row.bbr_rn);
        QCOMPARE(o.payerModel, QString());
        QCOMPARE(o.payerReference, QString());
        QCOMPARE(o.recipientAccount, row.br_rn);
        QCOMPARE(o.recipientModel, QString());
        QCOMPARE(o.recipientReference, QStringLiteral(" spec.br.17"));
        // The firm's place is used twice, as the recipient's third line and as the place of issue
        // before the date.
        QCOMPARE(o.place, row.mesto);
        QCOMPARE(o.date, row.datum);
        QCOMPARE(o.valueDate, row.dospece);
        QCOMPARE(o.printerName, QStringLiteral("Matricni"));
        // The options were 5.9 and 2.5; the fraction is dropped, not rounded.
        QCOMPARE(o.left, 5);
        QCOMPARE(o.right, 2);
    }

    // The amount follows the user's regional settings.
    void amountUnderTheLocale_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("amount");
        QTest::newRow("Serbian") << serbian() << 1234567.891 << "1.234.567,89";
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << 1234567.891
                                 << "1,234,567.89";
        // 0.125 is exact in binary, so this is a true half: rounding half to even would give 0,12.
        QTest::newRow("half a para up") << serbian() << 0.125 << "0,13";
        QTest::newRow("below a thousand") << serbian() << 999.5 << "999,50";
    }
    void amountUnderTheLocale() {
        QFETCH(QLocale, locale);
        QFETCH(double, value);
        QFETCH(QString, amount);
        const LocaleGuard scope(locale);
        OrderRow row = defaultRows().front();
        row.vrednost = Money::fromDinars(value);
        const MatrixOrder o = matrixOrder(row, defaultOptions());
        QCOMPARE(o.amount, amount);
        // The line feed in the expected text makes sure the amount ends its row.
        QVERIFY(orderPage(o).contains("RSD     =" + amount.toLatin1() + "\n"));
    }

    // The unit's mark and the amount reach the printer through the same
    // code page 850 conversion as the names: a mark with a Serbian letter
    // loses its caron, and the no-break spaces that group the thousands
    // under Czech regional settings print as the code page's own no-break
    // space (0xFF, as Windows converts it), not as the Latin-1 byte 0xA0,
    // which is "á" in code page 850.
    void markAndAmountInCodePage850() {
        const QLocale czech(QLocale::Czech, QLocale::Czechia);
        // The test rests on Qt's data for Czech. With another separator, such as U+202F, the page
        // would show "?" and the failure would look like one of the conversion.
        QCOMPARE(czech.groupSeparator(), QString(QChar(0x00A0)));
        const LocaleGuard scope(czech);
        OrderRow row = defaultRows().front();
        row.oznaka = QString::fromUtf8("Č1");
        const QList<QByteArray> rows = rowsOf(orderPage(matrixOrder(row, defaultOptions())));
        QCOMPARE(rows.size(), int(RowCount));
        // Seven letters and 36 blanks bring the code to column 43. The literal is split after each
        // \xFF, as the digits that follow would join the escape.
        QCOMPARE(rows[Payer2], "Beograd" + QByteArray(36, ' ') +
                                   "283    RSD     =1\xFF"
                                   "234\xFF"
                                   "567,89");
        QCOMPARE(rows[Reference], QByteArray(50, ' ') + "C1 spec.br.1");
    }

    // Every copy of every order is a job of its own: 1, 1, 2, 2, 3, 3.
    void copiesAreJobsInOrder_data() {
        QTest::addColumn<int>("copies");
        // The number of the golden page expected for each job, in the order of printing; its
        // length is also the count that printOrders() must return.
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("two copies") << 2 << QList<int>{1, 1, 2, 2, 3, 3};
        QTest::newRow("one copy") << 1 << QList<int>{1, 2, 3};
        QTest::newRow("three copies") << 3 << QList<int>{1, 1, 1, 2, 2, 2, 3, 3, 3};
        // Zero and negative counts print nothing and are not an error.
        QTest::newRow("none") << 0 << QList<int>{};
        QTest::newRow("negative") << -2 << QList<int>{};
    }
    void copiesAreJobsInOrder() {
        QFETCH(int, copies);
        QFETCH(QList<int>, pages);
        const LocaleGuard scope(serbian());
        RecordingRawPrinter printer;
        QCOMPARE(printOrders(printer, defaultRows(), defaultOptions(), copies), int(pages.size()));
        QCOMPARE(printer.jobs.size(), pages.size());
        for (qsizetype i = 0; i < pages.size(); ++i) {
            const auto& job = printer.jobs[i];
            QCOMPARE(job.printer, QStringLiteral("Matricni"));
            // Copies of one order share a title, so the first two jobs are both "Virman 1".
            QCOMPARE(job.title, QStringLiteral("Virman %1").arg(pages[i]));
            COMPARE_BYTES(job.bytes, defaultPage(pages[i]));
        }
    }

    void noOrdersNoJobs() {
        RecordingRawPrinter printer;
        QCOMPARE(printOrders(printer, {}, defaultOptions(), 2), 0);
        // attempts counts refused jobs too, so 0 shows that the printer was never called.
        QCOMPARE(printer.attempts, 0);
    }

    // The first refused job ends the printing with the printer's message.
    void refusedJobStopsThePrinting() {
        const LocaleGuard scope(serbian());
        RecordingRawPrinter printer;
        // With two copies each, the third job is the first copy of the second order.
        printer.failAtJob = 3;
        printer.failMessage = QStringLiteral("Printer is out of paper");
        try {
            printOrders(printer, defaultRows(), defaultOptions(), 2);
            // Reached only if printOrders() returns normally, without passing the printer's error
            // on.
            QFAIL("no error");
        } catch (const RawPrintError& e) {
            QCOMPARE(e.message(), QStringLiteral("Printer is out of paper"));
        }
        // Six jobs were due; the count of 3 shows that none was tried after the refusal. The two
        // copies already accepted stay printed.
        QCOMPARE(printer.attempts, 3);
        QCOMPARE(printer.jobs.size(), 2);
        QCOMPARE(printer.jobs[1].title, QStringLiteral("Virman 1"));
    }

    // One order printed on its own goes to its printer whole.
    void printOneOrder() {
        RecordingRawPrinter printer;
        MatrixOrder o = sampleOrder(0, 0);
        // sampleOrder() sets no printer, and print() takes the name from the order itself, so it
        // is filled in here.
        o.printerName = QStringLiteral("Epson_LX");
        o.print(printer, QStringLiteral("Virman 5"));
        QCOMPARE(printer.jobs.size(), 1);
        QCOMPARE(printer.jobs[0].printer, QStringLiteral("Epson_LX"));
        QCOMPARE(printer.jobs[0].title, QStringLiteral("Virman 5"));
        COMPARE_BYTES(printer.jobs[0].bytes, orderPage(o));
    }
};

TALIRO_TEST(TstMatrixOrder)
#include "tst_matrixorder.moc"
